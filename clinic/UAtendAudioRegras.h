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
// An audiometry of the exam (:ID_Exame) already stored for the employee
// (:ID_Funcionario) of the client (:ID_Cliente).
QString fSQLAudioAnterior();
// The audiometer (:ID_Equipamento; -1 none), and every active one.
QString fSQLAudiometro();
QString fSQLAudiometros();
// The login of a user (:ID_Usuario).
QString fSQLUsuarioAudio();

} // namespace vemo::clinic
