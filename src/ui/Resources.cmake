# Images compiled into the program: each PNG under res/ becomes a byte array
# in a generated header of the build tree.
#
# Run as a script (cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P Resources.cmake)
# this file writes one such header.
if(CMAKE_SCRIPT_MODE_FILE)
  get_filename_component(name "${INPUT}" NAME)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
  file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${name}; do not edit.\n"
    "#pragma once\n\n"
    "#include <cstddef>\n\n"
    "inline constexpr unsigned char ${SYMBOL}[] = {\n    ${bytes}\n};\n"
    "inline constexpr std::size_t ${SYMBOL}Size = ${size};\n")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

function(glidex_embed_image target image symbol header)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${header})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${image} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${image} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Embedding ${header}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# The board texture (bitmap 136), drawn by tools/make-texture.
glidex_embed_image(glidex_ui ${PROJECT_SOURCE_DIR}/res/texture.png kBoardTexturePng BoardTexturePng.h)
