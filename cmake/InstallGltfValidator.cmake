# cmake -DPREFIX=DIR -P InstallGltfValidator.cmake
# Puts the Khronos glTF validator (npm package gltf-validator) into DIR for the
# model export test. Never fails: without npm or a network the test that needs
# the validator says so and is skipped.
set(version 2.0.0-dev.3.10)
if(EXISTS "${PREFIX}/node_modules/gltf-validator/package.json")
  return()
endif()
find_program(NPM npm)
if(NOT NPM)
  message("gltf-validator: npm not found; the glTF validation test will be skipped")
  return()
endif()
execute_process(COMMAND "${NPM}" install --prefix "${PREFIX}" --no-audit --no-fund "gltf-validator@${version}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 240)
if(NOT result EQUAL 0)
  message("gltf-validator: npm install failed (${result}); the glTF validation test will be skipped\n${errors}")
endif()
