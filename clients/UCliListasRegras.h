#pragma once
// What the client's sites, environments, positions and lists decide,
// without a screen: the required fields of a site or environment by its
// context, when a typed name or code must be checked for duplicates, the
// contract colour and the refusals of a new risk map.

#include "platform/data/DataPacket.h"

#include <QColor>
#include <QString>
#include <QVariant>

namespace vemo::clients {

// eSocial is in use for a client when the installation generates its events
// (gerEveSocial "0") and the client does too (its eSocial setting "0").
bool feSocialAtivo(const QVariant& vInstalacao, const QVariant& vCliente);

// The required fields of a work site (iTipo 1) or environment (iTipo 2).
struct ObrigatoriosLotacao {
    bool codAmb = false;             // the environment code (with eSocial)
    bool S1060 = false;              // the S-1060 choice (with eSocial)
    bool estabelecimento = false;    // environments belong to an establishment
    bool codLotacao = false;         // environments on another company's establishment
    bool nroDocto = false;           // a new work site's registration number
};
ObrigatoriosLotacao fObrigatoriosLotacao(int iTipo, int iLocalAmb, bool beSocial, bool bNovo);

// A name or code compared as the duplicate rules compare it: upper case,
// without accents and trailing blanks.
QString fChaveNome(const QString& sTexto);
// A typed value must be checked: it is not empty and, compared as above,
// differs from the remembered one.
bool fVerificaAlterado(const QString& sLembrado, const QString& sDigitado);

// A contract drawn in orange: a work site's own contract (ID_Local above 0
// and ID_Contrato = ID_ContratoSub) or the client's current contract.
bool fContratoDestacado(const QVariant& vID_Local, const QVariant& vID_Contrato, const QVariant& vID_ContratoSub,
                        const QVariant& vContratoCliente);
// The orange of those contracts.
QColor fCorContrato(); // BGR 37618: RGB(242, 146, 0)

// Including a risk map while the establishment has an open map: the refusal
// by the open map's PPRA, LTCAT and PCMSO states (0 not started, 1 in
// elaboration, 2 finished); empty when the include goes on with that map.
QString fRecusaNovoMapa(int iStatus_PPRA, int iStatus_LTCAT, int iStatus_PCMSO);

// The rows of a list once a row was saved from its form: the rows it showed
// (Mostradas, in their fields and order), the saved row (key sChave = vID,
// taken from Salvo) in the place of its old values or after them when it was
// not shown. A list that showed nothing shows the saved row alone; a Salvo
// without that row leaves the rows as they were.
DataPacket fLinhasComSalvo(const DataPacket& Mostradas, const DataPacket& Salvo, const QString& sChave,
                           const QVariant& vID);

} // namespace vemo::clients
