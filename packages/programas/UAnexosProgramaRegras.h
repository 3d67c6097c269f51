#pragma once
// The texts of the programme annexes that depend on the data alone: the
// verdict of an evaluation point or of an illumination reading with its
// colour, the cells of an evaluation point, the gap before a technique, the
// addendum line, the risk factors of a position and the split of the
// worker list into two columns.

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "platform/report/RichText.h"

#include <QFont>

namespace vemo {
class ClientDataSet;
} // namespace vemo

namespace vemo::packs {

// A verdict: its text and the colour it prints in.
struct Consideracao {
    QString texto;
    QColor cor;
};
inline const QColor kCorLaranja(255, 128, 0);

// The verdict of an evaluation point (Consideracao 0, 1, 2) by the agent's
// limit kind (Tipo_Limite 0 a maximum allowed, any other a minimum
// required); nothing for any other verdict: the cell stays empty and keeps
// its colour.
std::optional<Consideracao> fConsideracaoPonto(const QVariant& tipoLimite, const QVariant& consideracao);
// The verdict of an illumination reading: always against the minimum.
std::optional<Consideracao> fConsideracaoIluminamento(const QVariant& consideracao);

// The number, a blank and the unit; a null prints the blank and the unit.
QString fValorComUnidade(const QVariant& valor, const QString& sUnidade);
// The number, a blank and the unit; "-" for a null.
QString fValorOuTraco(const QVariant& valor, const QString& sUnidade);
// The dose: the number and " %"; "-" for a null.
QString fDose(const QVariant& valor);

// The gap before a technique block: the first block of an agent has none
// (and the agent becomes the one remembered), a later one of the same agent
// gets iAltura.
int fAlturaTecnica(qint64& iAgenteAnterior, qint64 iAgente, int iAltura);

// "NºADENDO: " + number + " – DATA ADENDO: " + date (dd/mm/yyyy), or the
// number alone without a date.
QString fRotuloAdendo(const QVariant& adendo, const QVariant& data);

// Prefixes of the risk kinds (Riscos.Tipo_Risco 1 to 6) in the lists of risk
// factors: the exam table's, its addendum's and the worker list's.
enum class PrefixosRisco { TabelaExames, TabelaExamesAdendo, ListaNR32 };
QString fPrefixoRisco(const QVariant& tipoRisco, PrefixosRisco Tabela);
// The risk factors of a position in one line: each agent with the prefix
// of its kind, "; " between them; an agent of another kind adds nothing.
QString fFatoresRisco(const QList<QPair<QVariant, QString>>& riscos, PrefixosRisco Tabela);

// The sex an exam applies to: 0 "M", 1 "F", 2 "A".
QString fSexoExame(const QVariant& sexo);

// The worker list in two columns: h is half the number of names rounded to
// the nearest whole number, ties to the even one (0 for one name, 2 for
// three and for five, 4 for seven); the names after the h-th go to the
// second column (all to the first while h is 0).
struct ColunasFuncionarios {
    QStringList primeira, segunda;
};
ColunasFuncionarios fColunasFuncionarios(const QStringList& nomes);

// The rows of the addendum's table are numbered by environment when the
// position order was not kept (every row but the last with POSICAO_Cargo
// 1): the first environment's rows 1, the number growing by one at each
// change of ID_Lotacao. False when the rows keep their numbers.
bool pNumeraCargosPorLotacao(ClientDataSet* Cds);

// A stored text (RTF or plain, plain in the font given) with every
// paragraph justified.
RichDocument fTextoJustificado(const QString& sTexto, const QFont& Fonte);

} // namespace vemo::packs
