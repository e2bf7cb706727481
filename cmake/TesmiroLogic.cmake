# The pure logic: no Windows headers, no system calls. The Windows builds link it
# at the bottom, below the window layer; tests/native builds the same target for
# this machine under the sanitizers.
set(TESMIRO_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
add_library(tesmiro_logic STATIC
    ${TESMIRO_ROOT}/launcher/DateTimeText.cpp
    ${TESMIRO_ROOT}/launcher/SearchRules.cpp
    ${TESMIRO_ROOT}/artefacts/InOutMessage.cpp
    ${TESMIRO_ROOT}/winlayer/ExceptionText.cpp
    ${TESMIRO_ROOT}/winlayer/Resample.cpp)
target_include_directories(tesmiro_logic PUBLIC
    ${TESMIRO_ROOT}/launcher ${TESMIRO_ROOT}/artefacts ${TESMIRO_ROOT}/winlayer)
