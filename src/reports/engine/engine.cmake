# Report engine (template model, data, layout, painting, barcodes) and its
# windows (preview, printing, template editor).

find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)

# The engine: no widgets; PDF through QPdfWriter of QtGui.
add_library(korbato_sestavy STATIC
  reports/engine/Sestava.cpp
  reports/engine/Sablona.cpp
  reports/engine/Vyraz.cpp
  reports/engine/Datasety.cpp
  reports/engine/Rozvrzeni.cpp
  reports/engine/CarovyKod.cpp
  reports/engine/Malovani.cpp
  reports/engine/ExportSestavy.cpp
  reports/engine/PripravenaSestava.cpp
)
target_include_directories(korbato_sestavy PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} PRIVATE ${ZINT_INCLUDE_DIR})
target_link_libraries(korbato_sestavy PUBLIC korbato_core Qt6::Gui PRIVATE ${ZINT_LIBRARY})
target_compile_options(korbato_sestavy PRIVATE -Wall -Wextra)

# Its windows: preview, printing to a named printer, template editor, and the
# program's way of running a report.
add_library(korbato_sestavy_ui STATIC
  reports/ui/NahledSestavy.cpp
  reports/ui/TiskTiskarna.cpp
  reports/ui/EditorSablony.cpp
  reports/ui/SpoustecSestavyOkna.cpp
)
target_link_libraries(korbato_sestavy_ui PUBLIC korbato_sestavy Qt6::Widgets Qt6::PrintSupport)
target_compile_options(korbato_sestavy_ui PRIVATE -Wall -Wextra)

# The visual template designer: its logic over the template model beside the
# engine, its window beside the others.
target_sources(korbato_sestavy PRIVATE reports/NavrhSablony.cpp)
target_sources(korbato_sestavy_ui PRIVATE reports/ui/NavrharSablon.cpp)
