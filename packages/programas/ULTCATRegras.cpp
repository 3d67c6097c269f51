#include "ULTCATRegras.h"

#include <utility>

namespace vemo::packs {

namespace {

bool fCodigo(const QVariant& v, int& i)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    i = v.toString().trimmed().toInt(&ok);
    return ok;
}

} // namespace

QString fAchadoLTCAT(const QVariant& Codigo)
{
    int c = 0;
    if (!fCodigo(Codigo, c))
        return {};
    switch (c) {
    case 0:
        return QStringLiteral("Não Identificado");
    case 1:
        return QStringLiteral("Sim");
    case 2:
        return QStringLiteral("Não");
    default:
        return {};
    }
}

QString fAdicionalInsalubre(const QVariant& Insalubre, const QVariant& InsalubrePct)
{
    int i = 0;
    if (!fCodigo(Insalubre, i))
        return {};
    if (i == 0 || i == 2)
        return QStringLiteral("N/A");
    int p = 0;
    if (i != 1 || !fCodigo(InsalubrePct, p) || p < 1 || p > 10)
        return {};
    if (p == 10)
        return QStringLiteral("40% (grau máximo)");
    static const char* const pct[] = {"5%", "10%", "20%"};
    static const char* const grau[] = {"mínimo", "médio", "máximo"};
    return QStringLiteral("%1 (grau %2)").arg(QLatin1String(pct[(p - 1) / 3]), QString::fromUtf8(grau[(p - 1) % 3]));
}

QString fAdicionalPericuloso(const QVariant& Periculoso)
{
    int i = 0;
    if (!fCodigo(Periculoso, i))
        return {};
    if (i == 1)
        return QStringLiteral("30%");
    return i == 0 || i == 2 ? QStringLiteral("N/A") : QString();
}

QString fGFIP(const QVariant& GFIP)
{
    int g = 0;
    if (!fCodigo(GFIP, g))
        return {};
    const auto especial = [](int anos) {
        return QStringLiteral("Exposição a agente nocivo (aposentadoria especial aos %1 anos de trabalho)").arg(anos);
    };
    QString texto;
    switch (g) {
    case 0:
        return QStringLiteral("Em branco – Sem exposição a agente nocivo. Trabalhador nunca esteve exposto.");
    case 1:
        texto = QStringLiteral("Não exposição a agente nocivo. Trabalhador já esteve exposto");
        break;
    case 2:
    case 6:
        texto = especial(15);
        break;
    case 3:
    case 7:
        texto = especial(20);
        break;
    case 4:
    case 8:
        texto = especial(25);
        break;
    case 5:
        texto = QStringLiteral("Não exposto a agente nocivo");
        break;
    case 99:
        texto = QStringLiteral("Não Aplicável");
        break;
    default:
        break;
    }
    return QString::number(g) + QStringLiteral(" - ") + texto;
}

TamanhoBanda fTamanhoBandaLTCAT(const QStringList& Linhas, double dBanda, double dMemo)
{
    TamanhoBanda t{dBanda, dMemo, 583};
    constexpr int kPedaco = 80;
    if (Linhas.isEmpty() || Linhas.first().left(kPedaco).trimmed().isEmpty())
        return t;
    int pedacos = 0;
    for (const QString& linha : Linhas)
        pedacos += std::max<qsizetype>(1, (linha.trimmed().size() + kPedaco - 1) / kPedaco);
    if (pedacos > 2) {
        t.Memo += 20 * (pedacos - 2);
        t.Banda += 15 * (pedacos - 2);
        t.Largura = 570;
    }
    return t;
}

FrameAgente fFrameAgenteLTCAT(const QString& sTitulo)
{
    if (sTitulo.size() <= 71)
        return {22, 2};
    if (sTitulo.size() <= 140)
        return {40, 8};
    return {66, 20};
}

const QString kSQLProfRespAcomp = QStringLiteral(
    "SELECT P.Nome AS ProfResp,"
    " CASE WHEN PC.Medico = 0 THEN 'Médico do Trabalho'"
    " WHEN PC.Eng_Seguranca = 0 THEN 'Engenheiro de Segurança do Trabalho' END AS Prof,"
    " CASE WHEN PC.Medico = 0 THEN PC.Nro_CRM WHEN PC.Eng_Seguranca = 0 THEN PC.Nro_CREASeg END AS Nro_CRC,"
    " CASE WHEN PC.Medico = 0 THEN PC.UF_CRM WHEN PC.Eng_Seguranca = 0 THEN PC.UF_CREASeg END AS CRC_UF,"
    " CASE WHEN PC.Medico = 0 THEN 'CRM: ' WHEN PC.ideOCSeg = 1 THEN 'CREA: ' WHEN PC.ideOCSeg = 2 THEN 'CAU: '"
    " END AS Tipo_CRC,"
    " CASE WHEN PC.Eng_Ambiental = 0 THEN 'Engenheiro Ambiental' ELSE '' END AS Prof2,"
    " CASE WHEN PC.Eng_Ambiental = 0 THEN 'CREA: ' ELSE '' END AS Tipo_CRC2,"
    " CASE WHEN PC.Eng_Ambiental = 0 THEN PC.Nro_CREAAmb ELSE '0' END AS Nro_CRC2,"
    " CASE WHEN PC.Eng_Ambiental = 0 THEN PC.UF_CREAAmb ELSE '0' END AS CRC_UF2,"
    " P.Email, CA.Ass_ProfTec, PC.Assinatura, PC.Img_Assinatura, A.Nome AS AcompResp, A.Nro_Docto AS AcompRespCPF"
    " FROM Cli_MapRiscos CliMapR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = CliMapR.ID_ProfLTCAT"
    " INNER JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
    " INNER JOIN Cli_AD CA ON CA.ID_Cliente = CliMapR.ID_Cliente"
    " INNER JOIN Pessoas A ON A.ID_Pessoa = CliMapR.ID_AcompLTCAT"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio"
    " WHERE CliMapR.ID_MapRisco = :ID_MapRisco");

QString fRegistroLTCAT(const QString& sTipo, const QString& sNumero, const QString& sUF, const QString& sSeparador)
{
    return sTipo + sNumero + sSeparador + sUF;
}

QString fIntroducaoLTCAT(const QString& sNome)
{
    return QStringLiteral("Em atenção à solicitação da ") + sNome
           + QStringLiteral(" efetuamos o levantamento de suas instalações, a fim de identificar a presença de agentes "
                            "agressivos nas diversas fases do processo administrativo ")
           + QStringLiteral("e operacional, bem como os funcionários envolvidos e os meios de controle adotados para a "
                            "preservação da saúde e integridade desses funcionários.");
}

} // namespace vemo::packs
