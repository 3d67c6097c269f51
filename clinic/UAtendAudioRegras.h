#pragma once
// The audiometry exam form's rules that need no screen (clinic/UAtend_Audio):
// which anamnesis questionnaire and form model apply to an attendance, the
// limits of a threshold, the first store's command, the names of the
// questionnaire's controls and the form's statements.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vemo::clinic {

constexpr int kLimiarMinimo = -10;
constexpr int kLimiarMaximo = 130;
inline const QString kMsgLimiarForaDosLimites = QStringLiteral("O Valor informado está fora dos limites permitidos.");

// A typed threshold: whether it lies outside -10 to 130 (an empty text or
// one that is no whole number is not refused here).
bool fLimiarForaDosLimites(const QString& sTexto);

// One level's audiometry settings: Tipo_Audio (0: none of its own), and the
// questionnaire and form model it names.
struct CfgAudio {
    int tipo = 0;
    QVariant anam;
    QVariant frm;
};

struct EscolhaAudio {
    int anam = 0;
    int frm = 0;
    bool operator==(const EscolhaAudio&) const = default;
};

// The questionnaire and form model of an attendance's audiometry. With a
// sub-unit (iLocal above 0): the sub-unit's own settings when its
// Tipo_Audio is not 0, else the provider company's. Without: the client's
// own when its Tipo_Audio is not 0, else the company's; then, for a partner
// attendance (iAtendimento 2) with partner settings, each partner value
// above 0 replaces the one chosen.
EscolhaAudio fEscolhaAudio(int iLocal, const CfgAudio& LotaSub, const CfgAudio& Cliente, const CfgAudio& Empresa,
                           int iAtendimento, const std::optional<CfgAudio>& Parceiro);

// The first store's owner data: "I" + attendance + ";" + questionnaire + ";".
QString fComandoAudio(int iAtendimento, int iAnamAudio);

// The suffix that names a questionnaire row's controls ("lb_", "ckb_", "ed_"
// + suffix): group and question kept apart, so that group 1 question 12
// and group 11 question 2 stay two rows.
QString fSufixoPergunta(int iGrupo, int iPergunta);
// The group and question a control's name carries; nullopt for another name.
std::optional<std::pair<int, int>> fPerguntaDoControle(const QString& sNome);

// Statements, every value a :name parameter.
// The sub-unit's settings (:ID_Lotacao).
QString fSQLCfgAudioLotaSub();
// The partner's settings of a client (:ID_Cliente).
QString fSQLCfgAudioParceiro();
// The order of an audiometry (Ex_Referencial: 0 "Referencial", 1
// "Sequencial") by the exam procedure's order (ordExame: 1 "Referencial",
// 2 "Sequencial", 0 or NULL not chosen) and whether a reference audiometry
// of the employee comes before it. The employee's first audiometry is the
// reference; a later one is sequential, compared with the latest reference,
// unless the procedure renews the reference (ordExame 1).
int fExReferencialAudio(int iOrdExame, bool bHaReferencia);

// The exam procedure's order of the audiometry (:ID_Atendimento, :ID_Exame)
// and, as ID_Referencia and Dta_Referencia, the latest reference audiometry
// of the exam for the same employee of the same client before it by exam
// date (on the same date, one of an earlier attendance); NULL when there is
// none. A row is dated by its exam date, else by its attendance's creation;
// it is a reference when its procedure says so or it was stored as one.
QString fSQLOrdemAudio();
// The audiometer (:ID_Equipamento; -1 none), and every active one.
QString fSQLAudiometro();
QString fSQLAudiometros();
// The login of a user (:ID_Usuario).
QString fSQLUsuarioAudio();

} // namespace vemo::clinic
