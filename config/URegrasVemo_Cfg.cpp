#include "URegrasVemo_Cfg.h"

#include "platform/data/ClientDataSet.h"

#include <QStringList>

namespace vemo {

const QList<ObrigatorioCfg>& fObrigatoriosCfg()
{
    static const QList<ObrigatorioCfg> lista = {
        {QStringLiteral("ID_PlaContaContratos"), pgFinanceiro,
         QStringLiteral("É obrigatório o preenchimento do plano de conta para faturamento de contratos.")},
        {QStringLiteral("ID_PlaContaPedVendas"), pgFinanceiro,
         QStringLiteral("É obrigatório o preenchimento do plano de conta para faturamento de pedidos de vendas.")},
        {QStringLiteral("ID_PlaContaCaixa"), pgFinanceiro,
         QStringLiteral("É obrigatório o preenchimento do plano de conta para faturamento de atendimentos no caixa.")},
        {QStringLiteral("Dias_BloqCli"), pgFinanceiro,
         QStringLiteral("É obrigatório o preenchimento da quantidade de dias para que o cliente seja considerado "
                        "inadimplente.")},
        {QStringLiteral("Cml_ValProposta"), pgComercial,
         QStringLiteral("É obrigatório o preenchimento da quantidade de dias da validade da proposta comercial.")},
        {QStringLiteral("Val_DemReint"), pgOperacional,
         QStringLiteral("É obrigatório o preenchimento da validade do exame demissional para efeito de "
                        "reintegração.")},
        {QStringLiteral("Val_ExCompl"), pgOperacional,
         QStringLiteral("É obrigatório o preenchimento da quantidade de dias antes para realizar exames vencendo.")},
    };
    return lista;
}

std::optional<ObrigatorioCfg> fFaltaObrigatorioCfg(const ClientDataSet& Cfg)
{
    for (const ObrigatorioCfg& o : fObrigatoriosCfg()) {
        const Field* f = Cfg.FindField(o.campo);
        const bool conta = o.campo.startsWith(QLatin1String("ID_PlaConta"));
        if (!f || f->IsNull() || f->AsString().trimmed().isEmpty() || (conta && f->AsInteger() <= 0))
            return o;
    }
    return std::nullopt;
}

int fMinutosDaHora(const QTime& Hora)
{
    return Hora.isValid() ? Hora.hour() * 60 + Hora.minute() : 0;
}

QTime fHoraDosMinutos(int iMinutos)
{
    const int m = qBound(0, iMinutos, 23 * 60 + 59);
    return QTime(m / 60, m % 60);
}

QString fRecusaIntervaloLembrete(bool bLembretes, int iMinutos)
{
    if (bLembretes && iMinutos < 5)
        return QStringLiteral("O tempo para verificação de lembrete não pode ser inferior a 5 minutos.");
    return QString();
}

bool fPassaParaPersonalizada(int iCarregado, int iAtual)
{
    return iCarregado == 0 && iAtual == 1;
}

QString fMsgAdendosAndamento(const QList<AdendoAndamento>& Adendos)
{
    QStringList linhas = {QStringLiteral("*Finalize os adendos em andamento antes de prosseguir, segue a lista de "
                                         "adendo(s) em andamento:"),
                          QString()};
    for (const AdendoAndamento& a : Adendos) {
        linhas << QStringLiteral("Cliente: ") + a.cliente << QStringLiteral("Estabelecimento: ") + a.local
               << QStringLiteral("CNPJ: ") + a.documento << QString();
    }
    return linhas.join(u'\n');
}

QString fPerguntaDocumentacaoPersonalizada()
{
    return QStringLiteral("Deseja realmente alterar o tipo de Documentação Padrão do Vemo® q5 para Documentação "
                          "Personalizada? Informamos que essa alteração é Permanente. Deseja continuar?");
}

} // namespace vemo
