# The host bindings (bindings/) against the built library, the scalesim program and the CLI. A
# binding whose language runtime is missing is skipped with the reason (status 77).
add_executable(print_code_texts ${CMAKE_CURRENT_SOURCE_DIR}/bindings/print_code_texts.c)
target_link_libraries(print_code_texts PRIVATE scalink)

set(binding_skip "")
if(SCALINK_SANITIZE OR SCALINK_TSAN)
  set(binding_skip "a sanitizer build of libscalink cannot be loaded into python or mono")
endif()
set(binding_environment
  SCALINK_LIBRARY=$<TARGET_FILE:scalink>
  SCALINK_CONFIG=${CMAKE_CURRENT_SOURCE_DIR}/bindings/short_timeouts.ini
  SCALESIM=$<TARGET_FILE:scalesim>
  SCALINK_CLI=$<TARGET_FILE:scalink_cli>
  SCALINK_CODE_TEXTS=$<TARGET_FILE:print_code_texts>
  SCALINK_EXAMPLES=${PROJECT_SOURCE_DIR}/examples)

function(scalink_binding_test name reason)
  if(binding_skip)
    set(reason "${binding_skip}")
  endif()
  if(reason)
    add_test(NAME ${name} COMMAND sh -c "echo 'skipped: ${reason}'; exit 77")
  else()
    add_test(NAME ${name} COMMAND ${ARGN})
  endif()
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
    ENVIRONMENT "${binding_environment};PYTHONPATH=${SCALINK_PYTHON_PATH};MONO_PATH=${binding_assembly_dir}")
endfunction()

find_package(Python3 COMPONENTS Interpreter)
set(python_missing "")
if(NOT Python3_Interpreter_FOUND OR NOT SCALINK_PYTHON_PATH)
  set(python_missing "no python3 (Debian: python3)")
endif()
scalink_binding_test(bindings.python "${python_missing}"
  ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/bindings/python/test_scalink.py -v)
# Installed with the system's Python and its setuptools, as on a Debian machine, even where another
# python3 comes first on PATH (whose newer pip would fetch setuptools from an index).
find_program(SCALINK_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT SCALINK_SYSTEM_PYTHON)
  set(SCALINK_SYSTEM_PYTHON ${Python3_EXECUTABLE})
endif()
scalink_binding_test(bindings.python_pip_install "${python_missing}"
  sh ${CMAKE_CURRENT_SOURCE_DIR}/bindings/python/pip_install.sh ${SCALINK_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}
     ${CMAKE_CURRENT_BINARY_DIR}/pip_install)

set(dotnet_missing "")
if(SCALINK_DOTNET_ASSEMBLY)
  get_filename_component(binding_assembly_dir ${SCALINK_DOTNET_ASSEMBLY} DIRECTORY)
  set(test_exe ${CMAKE_CURRENT_BINARY_DIR}/bindings/BindingTests.exe)
  set(test_source ${CMAKE_CURRENT_SOURCE_DIR}/bindings/dotnet/BindingTests.cs)
  add_custom_command(OUTPUT ${test_exe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/bindings
    COMMAND ${SCALINK_MCS} ${SCALINK_MCS_FLAGS} -r:${SCALINK_DOTNET_ASSEMBLY} -r:System.Core.dll -out:${test_exe} ${test_source}
    DEPENDS ${test_source} ${SCALINK_DOTNET_ASSEMBLY} VERBATIM)
  add_custom_target(binding_tests_dotnet ALL DEPENDS ${test_exe})
  add_dependencies(binding_tests_dotnet scalink_dotnet)
else()
  set(dotnet_missing "no C# compiler and runtime (Debian: mono-mcs, mono-runtime)")
endif()
scalink_binding_test(bindings.dotnet "${dotnet_missing}" ${SCALINK_MONO} --debug ${test_exe})
