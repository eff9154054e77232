# Tests of the shipped templates: every template of Reports/ laid out over a
# database with the datasets of its report number; the invoice read back from
# the PDF and its QR payment code decoded (pdftotext, pdftoppm, zbarimg).
korbato_test(test_dodane_sablony
  reports/test_dodane_sablony.cpp
  reports/test_vinne_etikety.cpp
)
target_link_libraries(test_dodane_sablony PRIVATE korbato_tisk korbato_sestavy)
target_compile_definitions(test_dodane_sablony PRIVATE KORBATO_REPORTS="${CMAKE_SOURCE_DIR}/Reports")
