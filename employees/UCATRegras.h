#pragma once
// What the work-accident notice (TFrmCAT) decides without a screen: the
// items of its fixed lists and how an item maps to the stored value, which
// inputs the three combos open, the items of a refused save in their
// order and the rows a multi-select pick adds to a list (the event command
// and the NTEP texts are the absences', UAfastamentoRegras.h).

#include <QList>
#include <QString>
#include <QStringList>

namespace vemo::employees {

// "Tipo de CAT" (tpCat = item + 1), "A CAT foi Emitida por" (iniciatCAT =
// item + 1), "Tipo de Local do Acidente" (tpLocal = item + 1, 9 for the
// last item "Outros"), "Tipo de Inscrição" (tpInscLocalAcid = item), the
// side of a body part (lateralidade = item), the council of the doctor
// (ideOC = item + 1) and the street kinds (the states are the map window's
// list, TFrmGoogleMaps::UFs).
QStringList fItensTpCat();
QStringList fItensIniciatCAT();
QStringList fItensTpLocal();
QStringList fItensTpInscricao();
QStringList fItensLateralidade();
QStringList fItensOrgaoClasse();
QStringList fItensTipoLogradouro();

// tpLocal of an item of "Tipo de Local do Acidente" and back; a stored value
// outside the list gives -1.
int fTpLocalDoItem(int iItem);
int fItemDoTpLocal(int iTpLocal);

// The inputs the combos open.
struct EstadoCombosCAT {
    bool origem = false;     // date and receipt of the CAT of origin
    bool inscricao = false;  // kind and number of the inscription of the place (red asterisk)
    bool exterior = false;   // country and foreign postal code
};
// tpCat 2 or 3 open the origin; the employer's initiative (1) or an
// inspection body's order (3) with no work-environment code open the
// inscription; a place abroad (tpLocal 2) opens the country.
EstadoCombosCAT fEstadoCombosCAT(int iTpCat, int iIniciatCAT, const QString& sCodAmb, int iTpLocal);
// Whether a change of the place kind clears the country and foreign postal code.
bool fLimpaExterior(int iTpLocal);

// The items of a refused save, in order: the empty required fields of the
// notice, the body part, the causing agent, the empty required fields of
// the place, and those of the attendance only when its date is set.
struct ValidacaoCAT {
    QStringList camposCAT;        // "- " + label of each empty required field
    bool temParte = false;
    bool temAgente = false;
    QStringList camposLocal;
    bool temDataAtendimento = false;
    QStringList camposAtendimento;
};
QStringList fItensValidacaoCAT(const ValidacaoCAT& v);

// A row picked in a catalogue: its id, code and description.
struct LinhaCatalogo {
    int id = 0;
    QString codigo;
    QString descricao;
};
// The picked rows a list adds: those whose id it does not hold yet (nor
// picked earlier in the same pick), in the order picked.
QList<LinhaCatalogo> fLinhasNovas(const QList<int>& lIdsNaLista, const QList<LinhaCatalogo>& lEscolhidas);

// The reported flag of a new notice: 0 (reported) only when the company's
// gerEveSocial and the client's eSocial both read 0, else 1.
int feSocialNovaCAT(int iGerEveSocial, int ieSocialCliente);

// The hours worked before the accident (HHMM) shown "00:00" and typed as four
// digits; a text that is not hours and minutes gives -1.
QString fHorasTrabalhadasTexto(int iHHMM);
int fHorasTrabalhadas(const QString& sTexto);

} // namespace vemo::employees
