# Runs at install time: lays out the top-score table's service unit and its
# environment file. Their places, and the paths the unit names, depend on the
# prefix of this install (`cmake --install --prefix P`, or /usr in the Debian
# package), which is known only now.
#
# Expects GLIDEX_DIST_DIR, GLIDEX_BINARY_DIR, GLIDEX_BINDIR (relative to the
# prefix) and GLIDEX_SYSTEMD_UNIT_DIR (absolute, or empty for the default).
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix STREQUAL "/usr")
  set(sysconfdir /etc)
else()
  set(sysconfdir "${prefix}/etc")
endif()
set(unitdir "${GLIDEX_SYSTEMD_UNIT_DIR}")
if(NOT unitdir)
  set(unitdir "${prefix}/lib/systemd/system")
endif()

set(GLIDEX_TOPSCORE_BIN "${prefix}/${GLIDEX_BINDIR}/glidex-topscore")
set(GLIDEX_TOPSCORE_ENV_FILE "${sysconfdir}/default/glidex-topscore")
configure_file("${GLIDEX_DIST_DIR}/glidex-topscore.service.in"
  "${GLIDEX_BINARY_DIR}/unit/glidex-topscore.service" @ONLY)
file(INSTALL "${GLIDEX_BINARY_DIR}/unit/glidex-topscore.service"
  DESTINATION "${unitdir}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The environment file is the administrator's: an install over an earlier one
# keeps it as it is.
if(EXISTS "$ENV{DESTDIR}${GLIDEX_TOPSCORE_ENV_FILE}")
  message(STATUS "Keeping: $ENV{DESTDIR}${GLIDEX_TOPSCORE_ENV_FILE}")
else()
  file(INSTALL "${GLIDEX_DIST_DIR}/glidex-topscore.env" DESTINATION "${sysconfdir}/default"
    RENAME glidex-topscore FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
