/*
 * Fills the namespace's file type variables from one table and hands the same values to the
 * platform's registry. Until Register has run, the variables are only default-constructed, so code
 * that reads one must run after that call. A new type needs both a variable in the header and a
 * row in the table.
 */
#include "core/FileTypes.h"

namespace FileTypes {

void Register()
{
    // Pairs the address of a variable with the value meant for it, so that one loop can serve all
    // rows.
    struct Entry {
        platform::FileType* global;
        platform::FileType type;
    };
    // The second member lists extensions with their dots, separated by semicolons; the first four
    // rows leave it empty. An extension does not point to a single type: .mp3 stands in five rows,
    // from audio/mp3 to audio/x-mpeg3, and .ra in two. Rows are registered from top to bottom.
    const Entry entries[] = {
        {&pZembrolt, {QStringLiteral("Zembrolt"), {}, QStringLiteral("pref"), QStringLiteral("ZBAF")}},
        {&pZBPrefs, {QStringLiteral("ZB Prefs"), {}, QStringLiteral("pref"), QStringLiteral("ZBAF")}},
        {&pSpecialAny, {QStringLiteral("special/any"), {}, QStringLiteral("pref"), QStringLiteral("ZBAF")}},
        {&pPref, {QStringLiteral("pref"), {}, QStringLiteral("pref"), QStringLiteral("pref")}},
        {&pAudioMp3, {QStringLiteral("audio/mp3"), QStringLiteral(".mp3;.swa"), QStringLiteral("MPG3"), QStringLiteral("????")}},
        {&pAudioAiff, {QStringLiteral("audio/aiff"), QStringLiteral(".aiff;.aif;.aifc;.cdda"), QStringLiteral("????"), QStringLiteral("????")}},
        {&pAudioWav, {QStringLiteral("audio/wav"), QStringLiteral(".wav"), QStringLiteral("????"), QStringLiteral("????")}},
        {&pAudioMp4, {QStringLiteral("audio/mp4"), QStringLiteral(".mp4;.mpg4"), QStringLiteral("????"), QStringLiteral("????")}},
        {&pAudioXMsWma, {QStringLiteral("audio/x-ms-wma"), QStringLiteral(".wma"), QStringLiteral("????"), QStringLiteral("????")}},
        {&pAudioMpeg, {QStringLiteral("audio/mpeg"), QStringLiteral(".mp2;.mp3;.mpeg;.mpg;.m1s;.m1a;.mpm;.mpa;.swa"), QStringLiteral("MPG2"), QStringLiteral("????")}},
        {&pAudioXRealaudio, {QStringLiteral("audio/x-realaudio"), QStringLiteral(".ra"), QStringLiteral("PNRM"), QStringLiteral("PNst")}},
        {&pAudioXAiff, {QStringLiteral("audio/x-aiff"), QStringLiteral(".aif;.aifc;.aiff;.cdda"), QStringLiteral("AIFF"), QStringLiteral("????")}},
        {&pAudioXMidi, {QStringLiteral("audio/x-midi"), QStringLiteral(".kar;.mid;.midi;.smf"), QStringLiteral("Midi"), QStringLiteral("TVOD")}},
        {&pAudioMidi, {QStringLiteral("audio/midi"), QStringLiteral(".mid;.midi;.smf;.kar"), QStringLiteral("????"), QStringLiteral("????")}},
        {&pAudioVndRnRealaudio, {QStringLiteral("audio/vnd.rn-realaudio"), QStringLiteral(".ra"), QStringLiteral("PNRM"), QStringLiteral("PNst")}},
        {&pAudioXMp3, {QStringLiteral("audio/x-mp3"), QStringLiteral(".mp3;.swa"), QStringLiteral("MPG3"), QStringLiteral("????")}},
        {&pAudioXMpeg, {QStringLiteral("audio/x-mpeg"), QStringLiteral(".m1a;.mp2;.mp3;.mpa;.mpeg;.mpg;.m1s;.mpm;.swa"), QStringLiteral("MPEG"), QStringLiteral("????")}},
        {&pAudioXMpeg3, {QStringLiteral("audio/x-mpeg3"), QStringLiteral(".mp3;.swa"), QStringLiteral("????"), QStringLiteral("????")}},
        {&pVideoQuicktime, {QStringLiteral("video/quicktime"), QStringLiteral(".moov;.mov;.qt"), QStringLiteral("MooV"), QStringLiteral("TVOD")}},
        {&pApplicationXQuicktimeplayer, {QStringLiteral("application/x-quicktimeplayer"), QStringLiteral(".qtl"), QStringLiteral("qtlk"), QStringLiteral("TVOD")}},
    };
    // The table is local and ends with this call, so each value is copied into its variable, which
    // lives as long as the program.
    for (const Entry& e : entries) {
        *e.global = e.type;
        platform::FileTypeRegistry::Register(e.type);
    }
}

}  // namespace FileTypes
