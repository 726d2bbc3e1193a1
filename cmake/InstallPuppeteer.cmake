# cmake -DPREFIX=DIR -P InstallPuppeteer.cmake
# Puts puppeteer-core (npm) into DIR for the browser test, which drives Debian's
# Chromium with it. Never fails: without npm or a network the browser test says
# so in its one line.
set(version 24.34.0)
if(EXISTS "${PREFIX}/node_modules/puppeteer-core/package.json")
  return()
endif()
find_program(NPM npm)
if(NOT NPM)
  message("puppeteer-core: npm not found; the browser test will fail to find it")
  return()
endif()
execute_process(COMMAND "${NPM}" install --prefix "${PREFIX}" --no-audit --no-fund "puppeteer-core@${version}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 240)
if(NOT result EQUAL 0)
  message("puppeteer-core: npm install failed (${result})\n${errors}")
endif()
