/*
 * Starts a numbered script for each sender. The public functions differ in nothing but the
 * resource number they hand to runScript, which chooses between a plain start and one with
 * parameters.
 */
#include "mail/ScriptedSenders.h"

#include "platform/ScriptRunner.h"

namespace {

void runScript(int resource, const QVariantList& v, ScriptFailed failed)
{
    namespace sr = platform::ScriptRunner;
    if (v.isEmpty()) {
        sr::ScriptExecute(resource, std::move(failed));
        return;
    }
    // The handle ties the calls together: start, add in list order, then complete, which starts
    // the script. A 64-bit integer 5 is not QMetaType::Int and so goes as the text "5".
    const int handle = sr::StartParamScript(resource);
    for (const QVariant& element : v) {
        if (element.typeId() == QMetaType::Int)
            sr::AddIntegerScriptParam(handle, element.toInt());
        else
            sr::AddStringScriptParam(handle, element.toString());
    }
    sr::CompleteParamScriptExecute(handle, std::move(failed));
}

}  // namespace

void MailXSend(const QVariantList& v, ScriptFailed failed) { runScript(172, v, std::move(failed)); }
void AOLXSend(const QVariantList& v, ScriptFailed failed) { runScript(168, v, std::move(failed)); }
void EntourageSend(const QVariantList& v, ScriptFailed failed) { runScript(173, v, std::move(failed)); }
void EudoraXSend(const QVariantList& v, ScriptFailed failed) { runScript(169, v, std::move(failed)); }
void OESend(const QVariantList& v, ScriptFailed failed) { runScript(170, v, std::move(failed)); }
void iTunesMP3Panthertest(const QVariantList& v, ScriptFailed failed) { runScript(171, v, std::move(failed)); }
