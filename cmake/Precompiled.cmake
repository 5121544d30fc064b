# Precompiled Qt headers. Every file of the windows and of their tests starts
# by parsing the same Qt Widgets (and Qt Test) headers, a third to two thirds
# of what compiling it costs; precompiled, they are parsed once per build
# tree and kind of target instead of once per file. Only Qt's own headers go
# in, which change with the Qt version alone, so that editing a header of
# ours never rebuilds a precompiled one. The Qt Core files go without: their
# headers are light, and making the precompiled header cost as much as it
# saved them.
#
# A precompiled header is only valid for files compiled with the same flags
# and the same Qt module macros as the one it was made with (QT_WIDGETS_LIB,
# QT_TESTCASE_BUILDDIR ... switch parts of Qt's headers on and off), so there
# is one per kind of target, made by one target of that kind and reused by
# the rest (tsuzuri_precompile ... REUSE_FROM):
#   widgets  the ui library and what links it without Qt Test
#   wtest    tsuzuri_test_windows and the test programs that link the ui
# A header that does not fit is only a warning (-Winvalid-pch) and a slower
# file: the compiler then reads the headers themselves.
#
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, which shows a
# file that compiles only because the precompiled header brought in what it
# forgot to include.

set(TSUZURI_PCH_widgets
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QSet> <QString>
    <QStringList> <QApplication> <QComboBox> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget>
    <QPlainTextEdit> <QPointer> <QPushButton> <QStyle> <QTimer> <QWidget>)
set(TSUZURI_PCH_wtest ${TSUZURI_PCH_widgets} <QCheckBox> <QMessageBox> <QScreen> <QSignalSpy>
    <QTemporaryDir> <QTest>)

# tsuzuri_precompile(TARGET KIND): TARGET makes the precompiled header of KIND.
# tsuzuri_precompile(TARGET REUSE_FROM OTHER): TARGET uses the one OTHER made;
# both must have the same compile flags and Qt modules.
# Call it where TARGET is defined.
function(tsuzuri_precompile target kind)
    if(kind STREQUAL "REUSE_FROM")
        target_precompile_headers(${target} REUSE_FROM ${ARGV2})
    else()
        target_precompile_headers(${target} PRIVATE ${TSUZURI_PCH_${kind}})
    endif()
    # A program's classes are moc'ed into its own file (#include "x.moc"),
    # which leaves AUTOMOC's collection file empty; loading the precompiled
    # header, over a second, would be all its compile costs.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()
