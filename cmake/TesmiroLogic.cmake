# The pure logic (logic/): no Windows headers, no system calls. The Windows builds
# link it at the bottom, below the window layer; tests/native builds the same
# target for this machine under the sanitizers. Only its own folder is public.
set(TESMIRO_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
add_library(tesmiro_logic STATIC
    ${TESMIRO_ROOT}/logic/DateTimeText.cpp
    ${TESMIRO_ROOT}/logic/SearchRules.cpp
    ${TESMIRO_ROOT}/logic/InOutMessage.cpp
    ${TESMIRO_ROOT}/logic/ExceptionText.cpp
    ${TESMIRO_ROOT}/logic/HexText.cpp
    ${TESMIRO_ROOT}/logic/PathText.cpp
    ${TESMIRO_ROOT}/logic/Resample.cpp
    ${TESMIRO_ROOT}/logic/LauncherRun.cpp)
target_include_directories(tesmiro_logic PUBLIC ${TESMIRO_ROOT}/logic)
