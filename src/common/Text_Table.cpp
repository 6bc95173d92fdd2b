#include "Text_Table.h"

// Placeholder until the default texts land.
QString Default_Text(int) { return QStringLiteral(" "); }
void Build_Default_Texts(TApp_State& state)
{
    state.Texts.clear();
    for (int i = 0; i < Texts_Slots; ++i)
        state.Texts.append(Default_Text(i));
    state.Texts_Count = Texts_Slots;
}
QString Decode_Language_Text(const QByteArray& data) { return QString::fromUtf8(data); }
void Load_Language_File(TApp_State&, const QString&) {}
void Init_Language(TApp_State& state) { Build_Default_Texts(state); }
QByteArray English_Language_File() { return QByteArray(); }
