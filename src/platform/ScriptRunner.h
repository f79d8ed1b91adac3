#pragma once
// The framework's runner for the application's compiled scripts. Here each script is a
// command line of the desktop, run with an argument list: the mail-client
// scripts (168, 169, 170, 172, 173) hand their file to the desktop's mail client
// ("xdg-email --attach FILE"), script 171 opens it in its default application
// ("xdg-open FILE"). FILE is the run's first parameter. A run returns once its command has
// been started, and the command is watched: when it cannot start or fails, `failed` gets
// why, in words, on the event loop. A resource without a script raises a
// FunctionNotFoundException.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::ScriptRunner {

struct Param {
    bool integer = false;
    QString text;       // a text parameter
    qint32 value = 0;   // an integer parameter
};

struct Run {
    int resource = 0;
    QList<Param> params;
    QStringList command;   // program and arguments as started
};

// Starts a run of the script with that resource number; returns its handle.
int StartParamScript(int resource);
void AddStringScriptParam(int handle, const QString& text);
void AddIntegerScriptParam(int handle, qint32 value);
using Failed = std::function<void(const QString& reason)>;
// Runs the script with the parameters in the order appended and ends the run.
void CompleteParamScriptExecute(int handle, Failed failed);
// Runs the script without parameters.
void ScriptExecute(int resource, Failed failed);

// The command line a script becomes with these parameters (empty: nothing to run).
QStringList CommandFor(int resource, const QList<Param>& params);
// The last run that was started, and how many runs have been started in this process.
Run LastRun();
int RunCount();

}  // namespace platform::ScriptRunner
