#include "mail/ScriptedSenders.h"

#include "platform/ScriptRunner.h"

namespace {

void runScript(int resource, const QVariantList& v)
{
    namespace sr = platform::ScriptRunner;
    if (v.isEmpty()) {
        sr::ScriptExecute(resource);
        return;
    }
    const int handle = sr::StartParamScript(resource);
    for (const QVariant& element : v) {
        if (element.typeId() == QMetaType::Int)
            sr::AddIntegerScriptParam(handle, element.toInt());
        else
            sr::AddStringScriptParam(handle, element.toString());
    }
    sr::CompleteParamScriptExecute(handle);
}

}  // namespace

void MailXSend(const QVariantList& v) { runScript(172, v); }
void AOLXSend(const QVariantList& v) { runScript(168, v); }
void EntourageSend(const QVariantList& v) { runScript(173, v); }
void EudoraXSend(const QVariantList& v) { runScript(169, v); }
void OESend(const QVariantList& v) { runScript(170, v); }
void iTunesMP3Panthertest(const QVariantList& v) { runScript(171, v); }
