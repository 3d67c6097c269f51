/*
 * Checks that the required settings are filled and builds the message for those that are not, and
 * holds small rules for reminder times and the documentation type. One fixed list drives the
 * required settings: fFaltamObrigatoriosCfg tests the dataset against it, and
 * fMsgFaltamObrigatoriosCfg turns what it returns into text. A setting added to that list is
 * therefore checked and reported without further code, as long as its page has a name in
 * nomePaginaCfg.
 */
#include "URegrasVemo_Cfg.h"

#include "platform/data/ClientDataSet.h"

#include <QStringList>

namespace vemo {

// Built on the first call and shared afterwards. Its order is the order of the lines in the
// message, and it decides which setting fFaltaObrigatorioCfg returns.
const QList<ObrigatorioCfg>& fObrigatoriosCfg()
{
    static const QList<ObrigatorioCfg> lista = {
        {QStringLiteral("ID_PlaContaContratos"), pgFinanceiro,
         QStringLiteral("É obrigatório o preenchimento do plano de conta para faturamento de contratos."),
         QStringLiteral("Plano de Conta para Faturamento de Contratos")},
        {QStringLiteral("ID_PlaContaPedVendas"), pgFinanceiro,
         QStringLiteral("É obrigatório o preenchimento do plano de conta para faturamento de pedidos de vendas."),
         QStringLiteral("Plano de Conta para Faturamento de Pedidos de Vendas")},
        {QStringLiteral("ID_PlaContaCaixa"), pgFinanceiro,
         QStringLiteral("É obrigatório o preenchimento do plano de conta para faturamento de atendimentos no caixa."),
         QStringLiteral("Plano de Conta para Faturamento de Atendimentos no Caixa")},
        {QStringLiteral("Dias_BloqCli"), pgFinanceiro,
         QStringLiteral("É obrigatório o preenchimento da quantidade de dias para que o cliente seja considerado "
                        "inadimplente."),
         QStringLiteral("Tolerância após Vencimento")},
        {QStringLiteral("Cml_ValProposta"), pgComercial,
         QStringLiteral("É obrigatório o preenchimento da quantidade de dias da validade da proposta comercial."),
         QStringLiteral("Validade da Proposta Comercial")},
        {QStringLiteral("Val_DemReint"), pgOperacional,
         QStringLiteral("É obrigatório o preenchimento da validade do exame demissional para efeito de "
                        "reintegração."),
         QStringLiteral("Validade do Exame Demissional para Efeito de Reintegração")},
        {QStringLiteral("Val_ExCompl"), pgOperacional,
         QStringLiteral("É obrigatório o preenchimento da quantidade de dias antes para realizar exames vencendo."),
         QStringLiteral("Quantos dias antes para Realizar Exames Vencendo")},
    };
    return lista;
}

namespace {

// Accounts are recognised by the start of the field name alone; a new account setting needs the
// same prefix to get the test for a positive id and the hint in the message.
bool contaCfg(const ObrigatorioCfg& o)
{
    return o.campo.startsWith(QLatin1String("ID_PlaConta"));
}

QString nomePaginaCfg(PaginaCfg p)
{
    switch (p) {
    case pgOperacional:
        return QStringLiteral("Operacional");
    case pgComercial:
        return QStringLiteral("Comercial");
    case pgFinanceiro:
        return QStringLiteral("Financeiro");
    default:
        return QString();
    }
}

} // namespace

QList<ObrigatorioCfg> fFaltamObrigatoriosCfg(const ClientDataSet& Cfg)
{
    QList<ObrigatorioCfg> faltam;
    for (const ObrigatorioCfg& o : fObrigatoriosCfg()) {
        const Field* f = Cfg.FindField(o.campo);
        // A field that the dataset does not have counts as not filled. Zero is refused only for
        // accounts: Dias_BloqCli at 0 passes, ID_PlaContaCaixa at 0 does not.
        if (!f || f->IsNull() || f->AsString().trimmed().isEmpty() || (contaCfg(o) && f->AsInteger() <= 0))
            faltam.append(o);
    }
    return faltam;
}

std::optional<ObrigatorioCfg> fFaltaObrigatorioCfg(const ClientDataSet& Cfg)
{
    const QList<ObrigatorioCfg> faltam = fFaltamObrigatoriosCfg(Cfg);
    if (faltam.isEmpty())
        return std::nullopt;
    return faltam.first();
}

QString fMsgFaltamObrigatoriosCfg(const QList<ObrigatorioCfg>& Faltam)
{
    QStringList linhas;
    bool contas = false;
    for (const ObrigatorioCfg& o : Faltam) {
        // Both texts go in with a single call, so a percent sign inside a label would not be taken
        // for a placeholder.
        linhas << o.mensagem + QStringLiteral(" Preencha \"%1\" na página \"%2\".").arg(o.rotulo, nomePaginaCfg(o.pagina));
        contas |= contaCfg(o);
    }
    if (contas)
        linhas << QString()
               << QStringLiteral("Os planos de conta são as contas de receita de nível 3 do Plano de Contas: se a lista"
                                 " estiver vazia, cadastre-as primeiro no Plano de Contas.");
    // Added last but placed first, and only from two missing settings on; its own line break plus
    // the one from join leaves a blank line below it. An empty list gives an empty text.
    if (Faltam.size() > 1)
        linhas.prepend(QStringLiteral("As configurações não foram gravadas. Faltam %1 preenchimentos obrigatórios:\n")
                           .arg(Faltam.size()));
    return linhas.join(u'\n');
}

// Seconds are dropped, and an invalid time gives 0, the same as midnight: 08:30 gives 510.
int fMinutosDaHora(const QTime& Hora)
{
    return Hora.isValid() ? Hora.hour() * 60 + Hora.minute() : 0;
}

QTime fHoraDosMinutos(int iMinutos)
{
    // Keeps the result within one day, since QTime is invalid from hour 24 on: 1440 gives 23:59
    // and a negative number 00:00.
    const int m = qBound(0, iMinutos, 23 * 60 + 59);
    return QTime(m / 60, m % 60);
}

QString fRecusaIntervaloLembrete(bool bLembretes, int iMinutos)
{
    // With reminders off any interval is accepted, 0 included; with them on, 5 is the lowest that
    // passes.
    if (bLembretes && iMinutos < 5)
        return QStringLiteral("O tempo para verificação de lembrete não pode ser inferior a 5 minutos.");
    return QString();
}

// True only for the step from 0 to 1, so a setting already loaded as 1 does not count as a change.
bool fPassaParaPersonalizada(int iCarregado, int iAtual)
{
    return iCarregado == 0 && iAtual == 1;
}

QString fPerguntaDocumentacaoPersonalizada()
{
    return QStringLiteral("Deseja realmente alterar o tipo de Documentação Padrão do Vemo® q5 para Documentação "
                          "Personalizada? Informamos que essa alteração é Permanente. Deseja continuar?");
}

} // namespace vemo
