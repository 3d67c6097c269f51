#pragma once
// The rules of the attendance's item lists (exams, risks, diseases,
// medicines), without a screen: a new exam row's values, the insert command
// that rides on an exam's apply, the refusals of an exam's delete, the NTEP
// question of a diagnosed disease and the colours of the lists' rows.

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vemo::clinic {

// --- Exams ---------------------------------------------------------------------------------------------------

// What decides a new exam row's values.
struct OrigemExame {
    int tipoExame = 0;        // the attendance's kind (2..8)
    bool doBalcao = false;    // opened from the clinic desk (Tag of DsAtendimentos 1)
    int atendimento = 0;      // the attendance's Atendimento (2 or more: a partner's)
    int instalacao = 0;       // the installation kind (Tag of the gateway connection)
    QString eSocialCliente;   // eSocial of the client's settings
};
// The columns a chosen exam row starts with, besides its keys, description,
// values and the user: flags, payment, billing, result, unit kind, origin.
QList<QPair<QString, QVariant>> fPadroesExame(const OrigemExame& o);

// The values of the insert command of one exam row: the attendance's,
// except the unit kind, the unit and the exam, which are the exam row's.
struct ComandoExame {
    QVariant app, idEmpresa, tipoUnidAtend, idUnidAtend, idPrestadora, idCliente, idLocal, idAtendimento,
        idFuncionario, tipoExame, origRegistro, atendimento, idExame;
};
// "I" followed by the thirteen values in the struct's order, each closed by
// ";" (a NULL is empty).
QString fComandoExame(const ComandoExame& c);

// Why an exam row may not be deleted.
enum RecusaExame { reNenhuma, reCobrado, reESocial, reExameMedico };
// Already charged (Cobrado 0); the toxicological exam (17) of an attendance
// whose S-2221 event exists (ID_EvS2221 > 0); the medical exams (2, 4, 5,
// 6, 7). A NULL Cobrado is not charged.
RecusaExame fRecusaExclusaoExame(const QVariant& cobrado, int iID_Exame, int iID_EvS2221);
// The message of a refusal (empty for none).
QString fMsgRecusaExame(RecusaExame r);

// The exam grid's background: money green for Status 2 ("Aproveitamento").
std::optional<QColor> fCorFundoExame(const QVariant& status);

// The lists' texts of coded columns, by the stored value from 0: an exam's
// result, its kind (Status) and payment; a yes/no column by the system's
// convention (0 "Sim"); a referral slip's situation.
QStringList fItensResultadoExame();
QStringList fItensStatusExame();
QStringList fItensPgtoExame();
QStringList fItensSimNao();
QStringList fItensStatusGuia();

// --- Diseases ------------------------------------------------------------------------------------------------

// A CNAE's digits as "dddd-d/dd".
QString fCNAEFormatado(const QString& sCod_CNAE);
// The NTEP question of a disease found inside the interval CAT1..CAT2 of the
// CNAE of the attendance's site (the code as stored, without the point).
QString fPerguntaNTEPAtendimento(const QString& sCod_CID10, const QString& sDescricao, const QString& sCod_CNAE,
                                 const QString& sCat1, const QString& sCat2);

} // namespace vemo::clinic
