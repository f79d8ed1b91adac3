/*
 * Turns numbered scripts into xdg-email or xdg-open command lines and gives them to Shell's
 * hand-off watcher. A run is built up in gRuns under a handle, parameter by parameter, and then
 * taken out and executed; ScriptExecute goes straight to the same execute step. The state is
 * process-wide and has no lock, so the calls belong on one thread.
 */
#include "platform/ScriptRunner.h"

#include "platform/RuntimeException.h"
#include "platform/Shell.h"

#include <map>

namespace platform::ScriptRunner {

namespace {
enum class Kind { MailAttach, Open };

const std::map<int, Kind> kScripts = {
    {168, Kind::MailAttach}, {169, Kind::MailAttach}, {170, Kind::MailAttach},
    {171, Kind::Open},       {172, Kind::MailAttach}, {173, Kind::MailAttach},
};

std::map<int, Run> gRuns;   // started, not yet completed
int gNextHandle = 1;
Run gLast;
int gCount = 0;

Kind kindOf(int resource)
{
    const auto it = kScripts.find(resource);
    if (it == kScripts.end())
        throw FunctionNotFoundException(QStringLiteral("No script with resource number %1").arg(resource));
    return it->second;
}

QString textOf(const Param& p) { return p.integer ? QString::number(p.value) : p.text; }

void execute(Run run, Failed failed)
{
    run.command = CommandFor(run.resource, run.params);
    // Recorded before takeFirst strips the program, so LastRun shows the whole command line. A run
    // with an empty command is recorded too.
    gLast = run;
    ++gCount;
    if (run.command.isEmpty()) return;
    // What stays in run.command is the argument list: {xdg-email, --attach, a.pdf} gives the
    // program xdg-email and the arguments --attach, a.pdf.
    const QString program = run.command.takeFirst();
    const QString nothingSetUp = kindOf(run.resource) == Kind::MailAttach
                                     ? QStringLiteral("No mail client is set up.")
                                     : Shell::kNoApplicationToOpen;
    Shell::WatchHandOff(program, run.command, [failed = std::move(failed), nothingSetUp](const Shell::Ending& e) {
        const QString reason = Shell::HandOffFailure(e, nothingSetUp);
        // A hand-off may report success first and a failure later; success has an empty reason, so
        // failed runs at most once.
        if (!reason.isEmpty() && failed) failed(reason);
    });
}

// A handle ends with its run: appending to or completing a completed run throws here.
Run& running(int handle)
{
    const auto it = gRuns.find(handle);
    if (it == gRuns.end()) throw NilObjectException(QStringLiteral("No script run with handle %1").arg(handle));
    return it->second;
}
}  // namespace

QStringList CommandFor(int resource, const QList<Param>& params)
{
    const Kind kind = kindOf(resource);
    // Only the first parameter counts, and an integer one is used as its digits.
    const QString file = params.isEmpty() ? QString() : textOf(params.first());
    if (kind == Kind::Open) {
        if (file.isEmpty()) return {};
        return {QStringLiteral("xdg-open"), file};
    }
    if (file.isEmpty()) return {QStringLiteral("xdg-email")};
    return {QStringLiteral("xdg-email"), QStringLiteral("--attach"), file};
}

int StartParamScript(int resource)
{
    // Called for its throw alone: an unknown number fails before a handle is spent.
    kindOf(resource);
    const int handle = gNextHandle++;
    gRuns[handle].resource = resource;
    return handle;
}

void AddStringScriptParam(int handle, const QString& text) { running(handle).params.append({false, text, 0}); }

void AddIntegerScriptParam(int handle, qint32 value) { running(handle).params.append({true, {}, value}); }

void CompleteParamScriptExecute(int handle, Failed failed)
{
    // Copied out and erased first, so the handle is gone whatever execute does.
    Run run = running(handle);
    gRuns.erase(handle);
    execute(std::move(run), std::move(failed));
}

void ScriptExecute(int resource, Failed failed)
{
    kindOf(resource);
    execute(Run{resource, {}, {}}, std::move(failed));
}

Run LastRun() { return gLast; }
int RunCount() { return gCount; }

}  // namespace platform::ScriptRunner
