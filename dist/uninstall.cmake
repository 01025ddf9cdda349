# Removes every file that the install to this DESTDIR and prefix wrote, as
# its record in the build tree lists them; then the folders that install
# created, and the game's own folders, each only when it is empty now, the
# deepest first. Without a record for this place nothing is removed: what
# an install elsewhere wrote says nothing of the files here.
# In: RECORDS, the build tree's folder of install records; PREFIX; DESTDIR
# from the environment, as the install had it.
include("${CMAKE_CURRENT_LIST_DIR}/install_record.cmake")
install_record(record "${RECORDS}" "${PREFIX}")
if(NOT EXISTS "${record}/files.txt")
  message(FATAL_ERROR "nothing removed: no install to DESTDIR=\"$ENV{DESTDIR}\" with prefix ${PREFIX} is recorded "
                      "in ${RECORDS} (give the uninstall the DESTDIR and PREFIX the install had)")
endif()
file(STRINGS "${record}/files.txt" listed)
set(created "")
if(EXISTS "${record}/folders.txt")
  file(STRINGS "${record}/folders.txt" created)
endif()
set(folders "")
foreach(file IN LISTS listed)
  set(file "$ENV{DESTDIR}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  if(folder MATCHES "/zorblix$")
    list(APPEND folders "${folder}")
  endif()
endforeach()
foreach(folder IN LISTS created)
  list(APPEND folders "$ENV{DESTDIR}${folder}")
endforeach()
# A folder sorts after its parent: backwards, the deepest come first.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    message(STATUS "Removing ${folder}/")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
file(REMOVE_RECURSE "${record}")
