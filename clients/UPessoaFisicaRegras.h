#pragma once
// What the records of natural persons (contacts, technical professionals)
// decide without a screen: the defaults of their rows, the CPF typed on
// them, and what the professional record adds: the fields each profession
// opens, the captions that follow the councils, and the checks of a
// professional responsible for trainings.

#include "UPessoaRegras.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace vemo {

class ClientDataSet;

namespace clients {

// The role columns of Pessoas, each 1 when the person holds the role.
const QStringList& fColunasPapel();

// --- The CPF of a natural person ----------------------------------------------------------
struct DecisaoCPF {
    QString recusa;    // "Número do CPF inválido!" or "" (the number may be kept)
    int nroDoctoObrig; // the row's NroDocto_Obrig after the decision
};
// sNro: the CPF the row holds; sMostrado: the one it had when shown; iObrig:
// its NroDocto_Obrig. A changed, non-empty number must be a valid CPF; it is
// the person's principal document (0) unless fOutroPrincipal says another
// person holds it as principal (1). An unchanged or empty number keeps iObrig.
DecisaoCPF fDecisaoCPF(const QString& sNro, const QString& sMostrado, int iObrig,
                       const std::function<bool(const QString&)>& fOutroPrincipal);

// --- The professional record -------------------------------------------------------------
struct Profissao {
    const char* flag;  // the Prof_Cfg column of the check box (0 ticked)
    const char* texto; // its caption
    QStringList campos; // the Prof_Cfg columns it opens
};
// The professions in the order of the form, "Usar Assinatura Escaneada" last.
const QList<Profissao>& fProfissoes();
// The Prof_Cfg columns open for the flags fValor gives (0 ticked): each
// ticked profession's own, and Nro_CRQ while the technologist, the safety
// engineer or the environmental engineer is ticked.
QSet<QString> fCamposHabilitados(const std::function<int(const QString&)>& fValor);
// The specialist register's caption: "Registro MTb" for specialty 1, else
// "Registro RQE".
QString fRotuloRegistro(int iID_Especialidade);
// The safety engineer's number caption: "Número " + the council (ideOCSeg 1
// CREA, 2 CAU).
QString fRotuloNumeroSeg(int iIdeOCSeg);
QStringList fItensIdeOC();    // CRM, CRO, RMS
QStringList fItensIdeOCSeg(); // CREA, CAU

// A professional responsible for trainings must have the occupation (CBO),
// the training background and the nationality; the first missing one is
// refused, with the control to focus.
enum class FocoFormacao { Nenhum, CBO, Formacao, Pais };
struct RecusaFormacao {
    QString mensagem;
    FocoFormacao foco = FocoFormacao::Nenhum;
};
RecusaFormacao fValidaResponsavelTreinamento(bool bResponsavel, int iID_CBO, const QString& sFormacao, int iCod_Pais);

} // namespace clients
} // namespace vemo
