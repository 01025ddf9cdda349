# Run by the install after its last file: notes every file it wrote in the
# record of its DESTDIR and prefix, with those an earlier install to the same
# place noted (they are there as well), for the uninstall of that place.
# In: RECORDS, the build tree's folder of install records.
include("${CMAKE_CURRENT_LIST_DIR}/install_record.cmake")
install_record(record "${RECORDS}" "${CMAKE_INSTALL_PREFIX}")
set(files "${CMAKE_INSTALL_MANIFEST_FILES}")
if(EXISTS "${record}/files.txt")
  file(STRINGS "${record}/files.txt" noted)
  list(PREPEND files ${noted})
endif()
list(REMOVE_DUPLICATES files)
string(REPLACE ";" "\n" text "${files}")
file(WRITE "${record}/files.txt" "${text}\n")
