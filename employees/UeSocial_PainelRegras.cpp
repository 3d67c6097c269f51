/*
 * Decides what the event panel's filter boxes offer and how the chosen indexes act on each other.
 * The item functions return display texts whose positions are the values the filters work with, so
 * the order of a list is part of its meaning. fEscolheStatus and fEscolheProcesso settle the pair
 * of choices, and fHabilitacaoPainel expects the pair as they leave it. The functions keep no
 * state of their own.
 */
#include "UeSocial_PainelRegras.h"

namespace vemo::employees {

namespace {

const QString kTodos = QStringLiteral("Todos");

struct EventoPainel {
    int codigo;
    const char* texto;
};

const EventoPainel kEventos[] = {
    {1060, "S-1060 - Tabela de Ambiente de Trabalho"},
    {2210, "S-2210 - Comunicação de Acidente de Trabalho"},
    {2220, "S-2220 - Monitoramento da Saúde do Trabalhador"},
    {2221, "S-2221 - Exame Toxicológico do Motorista Profissional"},
    {2230, "S-2230 - Afastamento Temporário"},
    {2240, "S-2240 - Condições Ambientais do Trabalho - Fatores de Risco"},
    {2245, "S-2245 - Treinamentos, Capacitações e Exercícios Simulados "},
    {3000, "S-3000 - Exclusão de Eventos"},
};

} // namespace

QStringList fItensEventoPainel()
{
    QStringList itens{kTodos};
    for (const EventoPainel& e : kEventos)
        itens << QString::fromUtf8(e.texto);
    return itens;
}

int fCodigoEventoPainel(int iIndice)
{
    // The -1 of a box with nothing selected and an index past the table also give 0.
    return iIndice >= 1 && iIndice <= int(std::size(kEventos)) ? kEventos[iIndice - 1].codigo : 0;
}

QStringList fItensProcessoPainel()
{
    return {kTodos, QStringLiteral("Retorno do Envio"), QStringLiteral("Retorno do Processamento")};
}

QStringList fItensTipoDataPainel()
{
    return {QStringLiteral("Data Cadastro"), QStringLiteral("Data Geração XML"), QStringLiteral("Data Recepção")};
}

QStringList fItensAmbientePainel()
{
    return {kTodos, QStringLiteral("1 - Produção "), QStringLiteral("2 - Produção Restrita (Teste)")};
}

QStringList fItensAplicacaoPainel()
{
    return {kTodos, QStringLiteral("Mensageria"), QStringLiteral("Serviço Mensageria A1 (SMA1)"),
            QStringLiteral("Web Service")};
}

QStringList fItensStatusPainel()
{
    return {kTodos,
            QStringLiteral("Disponível para Envio"),
            QStringLiteral("Gerado XML - Download"),
            QStringLiteral("Reenviar"),
            QStringLiteral("Enviado - Aguardando Retorno"),
            QStringLiteral("Erro no Processamento"),
            QStringLiteral("Processado com Sucesso")};
}

HabilitacaoPainel fHabilitacaoPainel(bool bAberto, int iProcesso, int iStatus)
{
    HabilitacaoPainel h;
    h.gerais = bAberto;
    // Process 2 with status 0 leaves the process box open and the status box closed. With both
    // above 0 the two boxes would close together, which the choice functions below prevent.
    h.processo = bAberto && iStatus == 0;
    h.respostaLote = bAberto && iProcesso > 0;
    h.status = bAberto && iProcesso == 0;
    h.respostaEvento = h.status;
    return h;
}

EscolhaPainel fEscolheStatus(EscolhaPainel atual, int iStatus)
{
    atual.status = iStatus;
    if (iStatus > 0)
        atual.processo = 0;
    return atual;
}

EscolhaPainel fEscolheProcesso(EscolhaPainel atual, int iProcesso)
{
    atual.processo = iProcesso;
    if (iProcesso > 0) {
        atual.status = 0;
        atual.respostaEvento = 0;
    }
    return atual;
}

bool fPeriodoPainelValido(const QDate& dInicial, const QDate& dFinal)
{
    return dInicial.isValid() && dFinal.isValid() && dFinal >= dInicial;
}

QString fMsgPeriodoPainel()
{
    return QStringLiteral("A data início do filtro não pode ser maior que a data final.");
}

QDate fDataInicialPainel(const QDate& dHoje)
{
    // addMonths falls back to the last day of a shorter month: 30 April 2023 gives 28 February
    // 2023.
    return dHoje.addMonths(-2);
}

QColor fCorLinhaPainel(int iStatus, int iID_TabResposta)
{
    switch (iStatus) {
    case 3:
        return QColor(0x80, 0x00, 0x00); // maroon
    case 5:
        return QColor(0xFF, 0x00, 0x00);
    case 6:
        return QColor(0x00, 0x80, 0x80); // teal
    case 4:
        return iID_TabResposta > 0 ? QColor(0xFF, 0x00, 0x00) : QColor();
    default:
        return QColor();
    }
}

} // namespace vemo::employees
