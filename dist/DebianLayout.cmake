# Runs in CPack between laying out the package's files and packing them:
# Debian keeps the programs of a game in /usr/games (policy 11.11), so they
# move there from /usr/bin, and the service unit names the moved program.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(MAKE_DIRECTORY "${root}/usr/games")
foreach(program glidex glidex-topscore)
  file(RENAME "${root}/usr/bin/${program}" "${root}/usr/games/${program}")
endforeach()
file(REMOVE_RECURSE "${root}/usr/bin")
set(unit "${root}/usr/lib/systemd/system/glidex-topscore.service")
file(READ "${unit}" text)
string(REPLACE "/usr/bin/glidex-topscore" "/usr/games/glidex-topscore" text "${text}")
file(WRITE "${unit}" "${text}")
