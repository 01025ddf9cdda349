# Run by the install before it writes a file: notes which of the folders it
# puts files in are not there yet, with their missing parents, so that the
# uninstall can take away the folders the install created and no other.
# An install over an earlier one (in the same DESTDIR) keeps what that one
# noted.
# In: FOLDERS, the install's destinations (under the prefix unless absolute);
# RECORD_DIR, the build tree, where the list is kept beside the install's
# manifest and named like it.
if(CMAKE_INSTALL_COMPONENT)
  set(record "${RECORD_DIR}/install_folders_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(record "${RECORD_DIR}/install_folders.txt")
endif()
# The first line names the DESTDIR; what an install elsewhere noted is
# forgotten.
set(created "")
if(EXISTS "${record}")
  file(STRINGS "${record}" noted)
  list(POP_FRONT noted destdir)
  if(destdir STREQUAL "DESTDIR=$ENV{DESTDIR}")
    set(created "${noted}")
  endif()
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
string(REPLACE ";" "\n" text "DESTDIR=$ENV{DESTDIR};${created}")
file(WRITE "${record}" "${text}\n")
