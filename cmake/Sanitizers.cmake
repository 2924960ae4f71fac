# QUORVEL_SANITIZE="address;undefined" instruments every target of the project.
if(QUORVEL_SANITIZE)
  string(REPLACE ";" "," _quorvel_san "${QUORVEL_SANITIZE}")
  add_compile_options(-fsanitize=${_quorvel_san} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${_quorvel_san})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitizer-ignorelist.txt)
  endif()
endif()
