# Run by the install before it writes a file: notes which of the folders it
# puts files in are not there yet, with their missing parents, so that the
# uninstall can take away the folders the install created and no other.
# An install over an earlier one (in the same DESTDIR and prefix) keeps what
# that one noted.
# In: FOLDERS, the install's destinations (under the prefix unless absolute);
# RECORDS, the build tree's folder of install records.
include("${CMAKE_CURRENT_LIST_DIR}/install_record.cmake")
install_record(record "${RECORDS}" "${CMAKE_INSTALL_PREFIX}")
set(created "")
if(EXISTS "${record}/folders.txt")
  file(STRINGS "${record}/folders.txt" created)
endif()
foreach(folder IN LISTS FOLDERS)
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  cmake_path(NORMAL_PATH folder)
  string(REGEX REPLACE "(.)/$" "\\1" folder "${folder}")
  while(NOT folder STREQUAL "/" AND NOT EXISTS "$ENV{DESTDIR}${folder}")
    list(APPEND created "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
string(REPLACE ";" "\n" text "${created}")
file(WRITE "${record}/place.txt" "${record_PLACE}")
file(WRITE "${record}/folders.txt" "${text}\n")
