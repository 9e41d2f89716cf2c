# Fails when a class body declares a constant "static const T NAME = value;".
# Such a member has no definition, so a use by reference (std::min, a const&
# parameter) links only while the optimiser folds it away; "static constexpr"
# is inline and defined everywhere. Run as: cmake -DSOURCE_DIR=<top> -P CheckClassConstants.cmake
#
# One fast pass picks the candidate lines of every file; only a file with one
# is read whole, to tell a class body from a function body or a namespace by
# the braces that enclose the line.
set(FOLDERS engine game online platform tools tests bench)
set(CANDIDATE "^[ \t]*(static[ \t]+const|const[ \t]+static)[ \t]+[A-Za-z_][A-Za-z_0-9:<>, \t]*[ \t][A-Za-z_][A-Za-z_0-9]*[ \t]*(=|{)")
# A line that opens a class, struct or union (not an enum class, not a variable of one).
set(CLASS_HEAD "^[ \t]*(template[ \t]*<.*>[ \t]*)?(class|struct|union)([ \t]+[A-Za-z_][A-Za-z_0-9]*)*[ \t]*(final)?[ \t]*(:[^;=()]*)?({.*)?$")

# Reports each candidate line of file that lies in a class body: walks the
# file's braces once, remembering for each open brace whether a class head
# opened it. Comments and quoted text do not count.
string(ASCII 1 SEMI)
string(ASCII 2 OPEN)
string(ASCII 3 CLOSE)

function(check_file file out)
  file(READ ${SOURCE_DIR}/${file} text)
  # Semicolons and brackets would cut or join CMake list items: stand-ins keep them.
  string(REPLACE ";" "${SEMI}" text "${text}")
  string(REPLACE "[" "${OPEN}" text "${text}")
  string(REPLACE "]" "${CLOSE}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(stack "")
  set(head FALSE)
  set(number 0)
  set(faults 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REPLACE "${SEMI}" ";" code "${line}")
    if(code MATCHES "${CANDIDATE}")
      set(inside FALSE)
      list(LENGTH stack depth)
      if(depth GREATER 0)
        list(GET stack -1 inside)
      endif()
      if(inside)
        string(REPLACE "${OPEN}" "[" shown "${code}")
        string(REPLACE "${CLOSE}" "]" shown "${shown}")
        string(STRIP "${shown}" shown)
        message(SEND_ERROR "${file}:${number}: class constant \"${shown}\" has no definition; "
          "make it static constexpr")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
    string(REGEX REPLACE "//.*$" "" code "${code}")
    string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${code}")
    string(REGEX REPLACE "'([^'\\\\]|\\\\.)*'" "''" code "${code}")
    if(code MATCHES "${CLASS_HEAD}")
      set(head TRUE)
    endif()
    string(REPLACE ";" "${SEMI}" code "${code}")
    string(REGEX MATCHALL "[{}${SEMI}]" marks "${code}")
    foreach(mark IN LISTS marks)
      if(mark STREQUAL "{")
        list(APPEND stack ${head})
        set(head FALSE)
      elseif(mark STREQUAL "}")
        list(LENGTH stack depth)
        if(depth GREATER 0)
          list(POP_BACK stack)
        endif()
      else()
        set(head FALSE)
      endif()
    endforeach()
  endforeach()
  set(${out} ${faults} PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${SOURCE_DIR}/${file} found REGEX "${CANDIDATE}")
    if(found)
      check_file(${file} found)
      math(EXPR faults "${faults} + ${found}")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} class constants are static const with an initializer; "
    "a use by reference would not link without the optimiser")
endif()
