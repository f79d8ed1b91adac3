#pragma once
// The scripted mail-client senders and the iTunes member: one body, each running the
// application's script of its own resource number with the elements of its list as
// parameters (32-bit integers as integers, everything else as text). An empty list runs
// the script without parameters. A sender returns once its script's command has started;
// when that command cannot start or fails, `failed` gets the reason in words afterwards, on
// the event loop. A script that is missing raises a runtime exception to the caller.

#include <QString>
#include <QVariantList>

#include <functional>

using ScriptFailed = std::function<void(const QString& reason)>;

void MailXSend(const QVariantList& v, ScriptFailed failed);             // 172, "OS X Mail"
void AOLXSend(const QVariantList& v, ScriptFailed failed);              // 168
void EntourageSend(const QVariantList& v, ScriptFailed failed);         // 173
void EudoraXSend(const QVariantList& v, ScriptFailed failed);           // 169
void OESend(const QVariantList& v, ScriptFailed failed);                // 170, Outlook Express
void iTunesMP3Panthertest(const QVariantList& v, ScriptFailed failed);  // 171
