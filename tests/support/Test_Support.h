#pragma once

#include "File_Save.h"

#include <functional>

#include "App_State.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

// Lets GoogleTest print QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A temporary program folder with MASTER, PROJECTS and LANGUAGE, and a state
// pointing at it; removed when the object goes.
struct TTest_Program
{
    TTest_Program();
    QTemporaryDir Dir;
    TApp_State State;
    QString Path(const QString& relative) const;
};

// Absolute path of a fixture under tests/data.
QString Test_Data(const QString& relative);

// Folder of real SCL files, or empty when it is not there.
QString Scl_Corpus_Dir();

// Writes bytes to a file, creating parent folders; fails the test on error.
void Write_Test_File(const QString& path, const QByteArray& data);
QByteArray Read_Test_File(const QString& path);

// Runs save in a child process that ends abruptly, as a kill would, when the
// save path reaches step on a file whose path ends with file_end; true when
// it got there.
bool Killed_At_Save_Step(TSave_Step step, const QString& file_end, const std::function<void()>& save);
