#pragma once
// The scripted mail-client senders and the iTunes member: one body, each running the
// application's script of its own resource number with the elements of its list as
// parameters (32-bit integers as integers, everything else as text). An empty list runs
// the script without parameters. Failures pass to the caller as runtime exceptions.

#include <QVariantList>

void MailXSend(const QVariantList& v);             // 172, "OS X Mail"
void AOLXSend(const QVariantList& v);              // 168
void EntourageSend(const QVariantList& v);         // 173
void EudoraXSend(const QVariantList& v);           // 169
void OESend(const QVariantList& v);                // 170, Outlook Express
void iTunesMP3Panthertest(const QVariantList& v);  // 171
