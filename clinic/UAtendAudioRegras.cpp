/*
 * Settles an audiometry's questionnaire, form model and place in the employee's series, and builds
 * the texts the form needs for this. Settings read from the configuration levels go through
 * fEscolhaAudio, which returns one pair of ids. fSQLOrdemAudio looks up the earlier reference, and
 * fExReferencialAudio turns that result into the stored order. fSufixoPergunta and
 * fPerguntaDoControle are two halves of one naming scheme and must change together.
 */
#include "UAtendAudioRegras.h"

#include <QRegularExpression>

namespace vemo::clinic {

namespace {

// Null, invalid and non-numeric values all become 0, which fEscolhaAudio treats as not set in the
// partner's settings.
int inteiro(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

} // namespace

bool fLimiarForaDosLimites(const QString& sTexto)
{
    bool ok = false;
    const int v = sTexto.trimmed().toInt(&ok);
    // Both limits are allowed: -10 and 130 pass, 131 is reported.
    return ok && (v < kLimiarMinimo || v > kLimiarMaximo);
}

EscolhaAudio fEscolhaAudio(int iLocal, const CfgAudio& LotaSub, const CfgAudio& Cliente, const CfgAudio& Empresa,
                           int iAtendimento, const std::optional<CfgAudio>& Parceiro)
{
    const auto de = [](const CfgAudio& c) { return EscolhaAudio{inteiro(c.anam), inteiro(c.frm)}; };
    // Returning here keeps partner settings from ever applying to an attendance with a sub-unit.
    if (iLocal > 0)
        return de(LotaSub.tipo != 0 ? LotaSub : Empresa);
    EscolhaAudio e = de(Cliente.tipo != 0 ? Cliente : Empresa);
    // Each value is replaced on its own: a chosen pair of 5 and 7 with partner values 9 and 0
    // becomes 9 and 7.
    if (iAtendimento == 2 && Parceiro) {
        if (inteiro(Parceiro->anam) > 0)
            e.anam = inteiro(Parceiro->anam);
        if (inteiro(Parceiro->frm) > 0)
            e.frm = inteiro(Parceiro->frm);
    }
    return e;
}

QString fComandoAudio(int iAtendimento, int iAnamAudio)
{
    return QStringLiteral("I%1;%2;").arg(iAtendimento).arg(iAnamAudio);
}

QString fSufixoPergunta(int iGrupo, int iPergunta)
{
    return QStringLiteral("A_%1_%2").arg(iGrupo).arg(iPergunta);
}

std::optional<std::pair<int, int>> fPerguntaDoControle(const QString& sNome)
{
    // The anchors make the whole name match: "ckb_A_1_12" gives 1 and 12, while "lb_A_1" gives
    // nullopt.
    static const QRegularExpression forma(QStringLiteral("^(?:lb|ckb|ed)_A_(\\d+)_(\\d+)$"));
    const QRegularExpressionMatch m = forma.match(sNome);
    if (!m.hasMatch())
        return std::nullopt;
    return std::pair{m.captured(1).toInt(), m.captured(2).toInt()};
}

QString fSQLCfgAudioLotaSub()
{
    return QStringLiteral("SELECT Tipo_Audio,ID_AnamAudio,ID_FrmAudio FROM Cli_LotaSub WHERE ID_Lotacao = :ID_Lotacao");
}

QString fSQLCfgAudioParceiro()
{
    // The inner join returns no row for a client whose partner has no Parc_Cfg entry.
    return QStringLiteral("SELECT PCfg.ID_AnamAudio,PCfg.ID_FrmAudio FROM Cli_Parceiros CP"
                          "  INNER JOIN Parc_Cfg PCfg ON CP.ID_Parceiro = PCfg.ID_Parceiro "
                          " WHERE CP.ID_Cliente = :ID_Cliente");
}

int fExReferencialAudio(int iOrdExame, bool bHaReferencia)
{
    // Without an earlier reference the result is 0 even when iOrdExame is 2.
    return bHaReferencia && iOrdExame != 1 ? 1 : 0;
}

QString fSQLOrdemAudio()
{
    // The left join ON TRUE keeps the exam's row when no reference is found. On equal dates the
    // lower attendance id counts as earlier: 52 can refer to 40, but 40 never to 52. A candidate
    // with neither date compares as NULL and is not picked.
    return QStringLiteral(
        "WITH E AS (SELECT AE.ID_Atendimento, AE.ID_Exame, AE.ordExame, A.ID_Cliente, A.ID_Funcionario,"
        " COALESCE(AE.Dta_Exame, A.Dta_Cad, CURRENT_DATE) AS Dta"
        " FROM Atend_Exames AE INNER JOIN Atendimentos A ON A.ID_Atendimento = AE.ID_Atendimento"
        " WHERE AE.ID_Atendimento = :ID_Atendimento AND AE.ID_Exame = :ID_Exame)"
        " SELECT E.ordExame, R.ID_Atendimento AS ID_Referencia, R.Dta AS Dta_Referencia FROM E"
        " LEFT JOIN LATERAL (SELECT RA.ID_Atendimento, COALESCE(RE.Dta_Exame, RA.Dta_Cad) AS Dta"
        "  FROM Atend_Audio RAA"
        "  INNER JOIN Atendimentos RA ON RA.ID_Atendimento = RAA.ID_Atendimento"
        "  LEFT JOIN Atend_Exames RE ON RE.ID_Atendimento = RAA.ID_Atendimento AND RE.ID_Exame = RAA.ID_Exame"
        "  WHERE RAA.ID_Exame = E.ID_Exame AND RA.ID_Cliente = E.ID_Cliente AND RA.ID_Funcionario = E.ID_Funcionario"
        "  AND RAA.ID_Atendimento <> E.ID_Atendimento AND (RE.ordExame = 1 OR RAA.Ex_Referencial = 0)"
        "  AND (COALESCE(RE.Dta_Exame, RA.Dta_Cad) < E.Dta"
        "   OR (COALESCE(RE.Dta_Exame, RA.Dta_Cad) = E.Dta AND RAA.ID_Atendimento < E.ID_Atendimento))"
        "  ORDER BY COALESCE(RE.Dta_Exame, RA.Dta_Cad) DESC, RAA.ID_Atendimento DESC LIMIT 1) R ON TRUE");
}

QString fSQLAudiometro()
{
    // No filter on type or status here, so an audiometer that has left the active list can still
    // be found by its id.
    return QStringLiteral("SELECT ID_Equipamento,Descricao, Modelo, Dta_Afericao, Dta_Validade FROM Equipamentos"
                          " WHERE ID_Equipamento = :ID_Equipamento");
}

QString fSQLAudiometros()
{
    return QStringLiteral("SELECT ID_Equipamento,Descricao, Modelo, Dta_Afericao, Dta_Validade FROM Equipamentos"
                          " WHERE Tipo_Equipamento = 0 AND Status = 0 ORDER BY Descricao");
}

QString fSQLUsuarioAudio()
{
    return QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = :ID_Usuario");
}

} // namespace vemo::clinic
