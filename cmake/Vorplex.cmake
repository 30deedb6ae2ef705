# Shared settings for the project's own targets.

function(vorplex_target_defaults target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# vorplex_library(<target> SOURCES <files...> [DEPS <libs...>]): a static
# library of the listed sources of the calling folder.
function(vorplex_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  vorplex_target_defaults(${target})
endfunction()

# vorplex_folder_library(<target> [DEPS <libs...>] [EXCLUDE <folders...>]
#                        [EXCLUDE_FILES <files...>])
# A static library made of every .cpp under the calling folder (sub-folders
# that hold their own CMakeLists.txt are left to them), less the sub-folders
# of EXCLUDE and the sources of EXCLUDE_FILES (paths from the folder, for the
# sources another library of the folder is made of).  A folder that has no
# source yet gives an interface library so that the link graph stays whole.
function(vorplex_folder_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;EXCLUDE_FILES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE_FILES)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(sources)
    vorplex_library(${target} SOURCES ${sources} DEPS ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vorplex_test(<name> SOURCES... DEPS...): one GoogleTest executable whose
# tests are registered with CTest one by one; every one links what the test
# folders share (tests/support).
function(vorplex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vorplex_test_support ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VORPLEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VORPLEX_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus"
    VORPLEX_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  vorplex_target_defaults(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# Every test folder: one test program made of all of its .cpp files.
function(vorplex_test_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    vorplex_test(${name} SOURCES ${sources} DEPS ${ARG_DEPS} LABELS ${ARG_LABELS})
  endif()
endfunction()

# vorplex_library_targets(<out> <folders...>): the static, shared and
# interface libraries defined in the folders and their sub-folders.
function(vorplex_library_targets out)
  set(found)
  set(dirs ${ARGN})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(kind ${t} TYPE)
      if(kind MATCHES "^(STATIC|SHARED|INTERFACE)_LIBRARY$")
        list(APPEND found ${t})
      endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# vorplex_write_layer_graph(<file> ORDER <libs...> STANDALONE <libs...>
#                           TARGETS <libs...>)
# Writes the layer order and, for every one of TARGETS, its kind, its file
# (static and shared libraries) and the project targets it links directly,
# for tests/layering/check_layering.sh: tab-separated lines, lists inside a
# field separated by blanks, and its folder.  ORDER lists the libraries bottom
# first; STANDALONE ones link no project library and anyone may link them.
function(vorplex_write_layer_graph file)
  cmake_parse_arguments(ARG "" "" "ORDER;STANDALONE;TARGETS" ${ARGN})
  list(JOIN ARG_ORDER " " order)
  list(JOIN ARG_STANDALONE " " standalone)
  set(text "order\t${order}\nstandalone\t${standalone}\n")
  foreach(t IN LISTS ARG_TARGETS)
    get_target_property(kind ${t} TYPE)
    set(deps)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${t} ${prop})
      if(NOT links)
        continue()
      endif()
      foreach(lib IN LISTS links)
        if(lib MATCHES "^\\$<LINK_ONLY:(.*)>$")
          set(lib ${CMAKE_MATCH_1})
        endif()
        # Project targets only: imported targets and plain names are
        # outside libraries.
        if(TARGET ${lib})
          get_target_property(imported ${lib} IMPORTED)
          if(NOT imported)
            list(APPEND deps ${lib})
          endif()
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES deps)
    list(JOIN deps " " deps)
    if(kind STREQUAL "STATIC_LIBRARY" OR kind STREQUAL "SHARED_LIBRARY")
      set(path "$<TARGET_FILE:${t}>")
    else()
      set(path "-")
    endif()
    get_target_property(folder ${t} SOURCE_DIR)
    string(APPEND text "library\t${t}\t${kind}\t${path}\t${deps}\t${folder}\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()

# vorplex_fuzz_target(<name> SOURCES <files...> DEPS <libs...>
#                     INPUTS <folders...> [CORPUS <globs...>])
# A fuzz target: SOURCES define LLVMFuzzerTestOneInput.  Every build makes
# <name>_replay, which feeds each file under the INPUTS folders (the seeds
# and the inputs fuzz runs found) through that function, as a CTest test.
# With VORPLEX_FUZZ the libFuzzer program <name> is built too (target
# fuzz_targets builds them all) and listed in fuzz_targets.txt of the build
# folder with its inputs and CORPUS, globs under ../shared/corpus whose files
# scripts/fuzz.sh adds as seeds.
function(vorplex_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;INPUTS;CORPUS" ${ARGN})
  add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzzreplay/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS})
  vorplex_target_defaults(${name}_replay)
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${ARG_INPUTS})
  if(VORPLEX_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    vorplex_target_defaults(${name})
    add_dependencies(fuzz_targets ${name})
    string(JOIN "," inputs ${ARG_INPUTS})
    string(JOIN "," corpus ${ARG_CORPUS})
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${name}|${inputs}|${corpus}\n")
  endif()
endfunction()

# vorplex_test_subfolders(<folders...>): the test folders of a library's
# features, one level below the library's own test folder
# (tests/<library folder>/<feature>/), each with its own CMakeLists.txt.
function(vorplex_test_subfolders)
  foreach(sub IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endfunction()
