# Read by cpack once per kind of package. A Debian package keeps its
# documentation, with the licence as `copyright`, in a folder named after
# the package; the archives keep README and LICENSE as they are.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL program debian-doc)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_COMPONENTS_ALL program doc)
  # An archive unpacks into one folder named like the archive.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
