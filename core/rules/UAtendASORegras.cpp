#include "UAtendASORegras.h"

namespace vemo::clinic {

QString fRecusaASO(bool bLiberar, int iASO_ExSemRes, int iASO_ExAlt, const ExamesASO& Exames,
                   const std::function<QString()>& fGuiaAberta)
{
    // Printing needs "Imprime Somente" or more, releasing "Libera e Imprime".
    const int minimo = bLiberar ? 2 : 1;
    const QString acao = bLiberar ? QStringLiteral("liberação") : QStringLiteral("impressão");
    if (iASO_ExSemRes < minimo && Exames.semResultado)
        return QStringLiteral("O Vemo® está configurado para não permitir a %1 de Atestados sem o resultado dos"
                              " procedimentos.")
            .arg(acao);
    if (bLiberar && iASO_ExSemRes < minimo && fGuiaAberta) {
        const QString guia = fGuiaAberta();
        if (!guia.isEmpty())
            return QStringLiteral("O vemo está configurado para não permitir a liberação de Atestados com a Guia de"
                                  " Encaminhamento em aberto, sem informar o atendimento que. Guia de"
                                  " Encaminhamento nº: ")
                + guia;
    }
    if (iASO_ExAlt < minimo && Exames.alterado)
        return QStringLiteral("O Vemo® está configurado para não permitir a %1 de Atestados com resultado de"
                              " procedimento alterado.")
            .arg(acao);
    return QString();
}

QString fSQLGuiaAberta()
{
    return QStringLiteral("SELECT ID_GuiaEnc FROM Guia_Enc WHERE ID_Cliente = :ID_Cliente"
                          " AND ID_Funcionario = :ID_Funcionario AND Status = 0 ORDER BY ID_GuiaEnc LIMIT 1");
}

QString fMsgSemMedicoExaminador()
{
    return QStringLiteral("É obrigatório o preenchimento do médico(a) examinador(a).");
}

// --- The release's checks ---------------------------------------------------------------------------------------

namespace {

constexpr int kAdmissional = 2;
constexpr int kMudancaFuncao = 5;
constexpr int kDemissional = 6;
constexpr int kParecerApto = 1;
constexpr int kParecerInapto = 2;

} // namespace

QVariant fParecerLiberacao(int iResultado, const QVariant& parecer)
{
    if (parecer.isNull() || !parecer.isValid())
        return parecer;
    const int p = parecer.toInt();
    if (iResultado == 1 && p == kParecerApto)
        return kParecerInapto;
    if (iResultado == 0 && p == kParecerInapto)
        return kParecerApto;
    return parecer;
}

RecusaLiberacao fVerificaLiberacao(const DadosLiberacao& d)
{
    if (d.parecer.trimmed().isEmpty())
        return {QStringLiteral("É obrigatório o preenchimento do parecer."), ControleLiberacao::Parecer};
    if (!d.dtaAtestado.isValid())
        return {QStringLiteral("É obrigatório o preenchimento da data da liberação do atestado."),
                ControleLiberacao::DtaAtestado};
    if (d.dtaAtestado > d.hoje)
        return {QStringLiteral("A data do atestado não pode ser maior que a data atual."), ControleLiberacao::DtaAtestado};
    if (fMostraInicio(d.tipoExame)) {
        if (!d.dtaInicio.isValid())
            return {QStringLiteral("É obrigatório o preenchimento da ") + d.rotuloInicio, ControleLiberacao::DtaInicio};
    } else if (d.tipoExame == kDemissional && !d.dtaDemissao.isValid()) {
        return {QStringLiteral("É obrigatório o preenchimento da data de demissão."), ControleLiberacao::DtaDemissao};
    }
    return {};
}

bool fMostraInicio(int iTipoExame)
{
    return iTipoExame == kAdmissional || iTipoExame == kMudancaFuncao;
}

QString fRotuloInicio(int iTipoExame)
{
    return iTipoExame == kMudancaFuncao ? QStringLiteral("Data Início") : QStringLiteral("Data Admissão");
}

} // namespace vemo::clinic
