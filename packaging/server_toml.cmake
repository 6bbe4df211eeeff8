# Writes the packaged server.toml: the server's own commented list of every option, with the
# data folder set to the service's state folder. -DSERVER=binary -DOUT=file -DSTATE=folder
execute_process(COMMAND ${SERVER} --print-config OUTPUT_VARIABLE text RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SERVER} --print-config failed: ${code}")
endif()
string(REPLACE "\n# data = \"\"\n" "\ndata = \"${STATE}\"\n" text "${text}")
if(NOT text MATCHES "\ndata = ")
  message(FATAL_ERROR "no data option in the server's configuration")
endif()
file(WRITE ${OUT} "${text}")
