# FILES: the sources of the logic libraries, separated by "|". None of them may
# include a QtWidgets header, nor one of painting (Qt GUI, Qt SVG): the logic
# libraries link Qt Core and pugixml only.
string(REPLACE "|" ";" files "${FILES}")
if(NOT files)
  message(FATAL_ERROR "No logic files given")
endif()
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](QtWidgets|QWidget|QDialog|QMainWindow|QMessageBox|QLabel|QPushButton|QLineEdit|QComboBox|QTableView|QTreeView|QTreeWidget|QStyledItemDelegate|QAbstractButton|QCheckBox|QApplication|QtGui|QtSvg|QSvg|QPainter|QImage|QPixmap|QColor|QFont|QGuiApplication)")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "Logic files include widget or painting headers:\n${bad}")
endif()
