# Where the build tree keeps what one install made: a folder of its own for
# each place an install went to (the DESTDIR and the prefix), so that the
# uninstall for one place never reads what an install elsewhere wrote.
# Included by the install's own steps and by the uninstall.
#   install_record(OUT RECORDS PREFIX): OUT is RECORDS/<a key of $ENV{DESTDIR} and PREFIX>.
function(install_record out records prefix)
  set(destdir "$ENV{DESTDIR}")
  string(REGEX REPLACE "(.)/+$" "\\1" destdir "${destdir}")
  string(REGEX REPLACE "(.)/+$" "\\1" prefix "${prefix}")
  string(MD5 key "DESTDIR=${destdir}\nPREFIX=${prefix}")
  set(${out} "${records}/${key}" PARENT_SCOPE)
  # Which place the folder is for, for whoever looks into it.
  set(${out}_PLACE "DESTDIR=${destdir}\nPREFIX=${prefix}\n" PARENT_SCOPE)
endfunction()
