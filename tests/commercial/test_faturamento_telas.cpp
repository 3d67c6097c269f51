// The invoicing screens' and the readjustment's decisions without a screen:
// the filters sent to the server, the refusals with their messages and focus,
// and the texts of the batch and the totals.

#include "commercial/UFaturamentoRegras.h"

#include <gtest/gtest.h>

using namespace vemo;

namespace {

QVariant valor(const Params& p, const char* nome)
{
    const Param* x = p.FindParam(QString::fromLatin1(nome));
    return x ? x->value : QVariant(QStringLiteral("<ausente>"));
}

TEST(FaturamentoRegras, OrderInvoicingFilter)
{
    const QDate d1(2026, 12, 1), d2(2026, 12, 16);
    struct Caso {
        const char* nome;
        int tipo;
        bool datas;
        QDate ini, fim;
        const char* numIni;
        const char* numFim;
        const char* erro;
        QVariant pedIni, pedFim, tipoFatura;
    };
    const Caso casos[] = {
        {"approval dates, receipts", tfRecibo, true, d1, d2, "", "", "", {}, {}, 0},
        {"approval dates, sale invoices", tfNotasVendas, true, d1, d2, "", "", "", {}, {}, 1},
        {"instalments: no invoice kind", tfNotasParciais, true, d1, d2, "", "", "", {}, {}, {}},
        {"end before start", tfNotasVendas, true, d2, d1, "", "", "A data início do filtro não pode ser maior que a data final."},
        {"start 120 end 100 refused", tfNotasVendas, false, {}, {}, "120", "100",
         "O número inicial não pode ser maior que o número final."},
        {"start 120 alone: only order 120", tfNotasVendas, false, {}, {}, "120", "", "", 120, 120, 1},
        {"a range", tfRecibo, false, {}, {}, "100", "120", "", 100, 120, 0},
        {"no start number", tfNotasVendas, false, {}, {}, "", "130", "É obrigatório o preenchimento dos números."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const FiltroFaturamento f = fFiltroFatPedidos(7, c.tipo, c.datas, c.ini, c.fim, QString::fromLatin1(c.numIni),
                                                      QString::fromLatin1(c.numFim));
        EXPECT_EQ(f.erro, QString::fromUtf8(c.erro));
        if (!f.erro.isEmpty())
            continue;
        EXPECT_EQ(valor(f.filtro, "ID_Empresa"), QVariant(7));
        EXPECT_EQ(valor(f.filtro, "Tipo_Fatura"), c.tipoFatura);
        EXPECT_EQ(valor(f.filtro, "ID_PedidoIni"), c.pedIni);
        EXPECT_EQ(valor(f.filtro, "ID_PedidoFin"), c.pedFim);
        EXPECT_EQ(valor(f.filtro, "Dta_Inicio"), c.datas ? QVariant(c.ini) : QVariant());
    }
    EXPECT_EQ(fItensFiltroFatPedido(tfNotasParciais).first(), QStringLiteral("Data Vencimento"));
    EXPECT_EQ(fItensFiltroFatPedido(tfNotasVendas).first(), QStringLiteral("Data Aprovação"));
}

TEST(FaturamentoRegras, ContractInvoicingFilter)
{
    const QDate hoje(2026, 12, 16);
    struct Caso {
        const char* nome;
        int periodo, porDia, cliente;
        const char* diaIni;
        const char* diaFim;
        QDate ini, fim;
        const char* dias;
        const char* erro;
        const char* foco;
        QVariant diaIniEnviado, diaFimEnviado;
    };
    const Caso casos[] = {
        {"due days 5 to 10", 0, 0, 0, "5", "10", {}, {}, "", "", "", 5, 10},
        {"closing day alone", 1, 1, 0, "20", "", {}, {}, "", "", "", 20, 20},
        {"no due day", 0, 0, 0, "", "", {}, {}, "", "É obrigatório o preenchimento do dia do vencimento.", "EdDiaInicial"},
        {"no closing day", 2, 1, 0, "", "", {}, {}, "", "É obrigatório o preenchimento do dia de fechamento.", "EdDiaInicial"},
        {"closing days reversed", 0, 1, 0, "20", "10", {}, {}, "",
         "O dia de fechamento inicial não pode ser maior que o fechamento final.", "EdDiaInicial"},
        {"due days reversed", 0, 0, 0, "20", "10", {}, {}, "",
         "O dia do vencimento inicial não pode ser maior que o vencimento final.", "EdDiaInicial"},
        {"a client chosen: the closing days neither required nor sent", 0, 1, 9861, "", "", {}, {}, "", "", "", {}, {}},
        {"by period, 2 days", kPorPeriodo, 0, 0, "", "", QDate(2026, 11, 1), QDate(2026, 11, 30), "2", "", "", {}, {}},
        {"by period, 1 day refused", kPorPeriodo, 0, 0, "", "", QDate(2026, 11, 1), QDate(2026, 11, 30), "1",
         "É obrigatório o preenchimento correto da quantidade de dias para o vencimento da fatura a partir da data de "
         "emissão.", "EdDias"},
        {"by period, days empty", kPorPeriodo, 0, 0, "", "", QDate(2026, 11, 1), QDate(2026, 11, 30), "",
         "É obrigatório o preenchimento correto da quantidade de dias para o vencimento da fatura a partir da data de "
         "emissão.", "EdDias"},
        {"by period, end before start", kPorPeriodo, 0, 0, "", "", QDate(2026, 11, 30), QDate(2026, 11, 1), "7",
         "A data início do filtro não pode ser maior que a data final.", "DtpInicio"},
        {"by period, end after the system date", kPorPeriodo, 0, 0, "", "", QDate(2026, 12, 1), QDate(2026, 12, 17), "7",
         "A data final não pode ser maior que a data do sistema.", "DtpFinal"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const FiltroFaturamento f =
            fFiltroFatContratos(1, c.periodo, c.porDia, c.cliente, QString::fromLatin1(c.diaIni),
                                QString::fromLatin1(c.diaFim), c.ini, c.fim, hoje, QString::fromLatin1(c.dias));
        EXPECT_EQ(f.erro, QString::fromUtf8(c.erro));
        EXPECT_EQ(f.foco, QString::fromLatin1(c.foco));
        if (!f.erro.isEmpty())
            continue;
        const char* dia = c.porDia == 1 ? "Dia_Fechamento" : "Dia_Vencimento";
        EXPECT_EQ(valor(f.filtro, dia), c.diaIniEnviado);
        EXPECT_EQ(valor(f.filtro, c.porDia == 1 ? "Dia_FechamentoFinal" : "Dia_VencimentoFinal"), c.diaFimEnviado);
        EXPECT_EQ(valor(f.filtro, "ID_Cliente"), c.cliente ? QVariant(c.cliente) : QVariant());
        EXPECT_EQ(f.dataFinal, c.periodo == kPorPeriodo ? c.fim.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        EXPECT_EQ(f.dias, c.periodo == kPorPeriodo ? 2 : 0);
    }
    EXPECT_EQ((QList<qint16>{fMesesPeriodicidade(0), fMesesPeriodicidade(3), fMesesPeriodicidade(4),
                             fMesesPeriodicidade(kPorPeriodo)}),
              (QList<qint16>{1, 6, 12, 5}));
    EXPECT_EQ(fTipoClienteLote(QStringLiteral("Cliente")), 0);
    EXPECT_EQ(fTipoClienteLote(QStringLiteral("Parceiro")), 1);
    EXPECT_EQ(fLegendasFiltroContratos(2, 1), (QStringList{"Fechamento Inicial", "Fechamento Final"}));
    EXPECT_EQ(fLegendasFiltroContratos(kPorPeriodo, 1), (QStringList{"Data Inicial", "Data Final"}));
}

TEST(FaturamentoRegras, BatchAndTotalTexts)
{
    EXPECT_EQ(fTextoLote(123), QStringLiteral("Lote de Fatura: 0000123"));
    EXPECT_EQ(fTextoTotal(QStringLiteral("Total: "), Currency::fromDouble(1234.565)),
              QStringLiteral("Total: R$ 1.234,57"));
    EXPECT_TRUE(fMsgLoteRecusado(1).isEmpty());
    EXPECT_FALSE(fMsgLoteRecusado(0).isEmpty());
    EXPECT_FALSE(fMsgLoteRecusado(-3).isEmpty());
}

TEST(FaturamentoRegras, ReadjustmentRequest)
{
    struct Caso {
        const char* nome;
        std::function<void(EscolhaReajuste&)> escolha;
        const char* erro;
        const char* pergunta;
        QVariant moveData;
    };
    const char* normal = "Deseja realmente aplicar este reajuste?";
    const char* todos = "Nenhuma data de vencimento foi selecionada e por isso o sistema irá reajustar todos os contratos. "
                        "Deseja realmente executar esta operação?";
    const Caso casos[] = {
        {"no percentage", [](EscolhaReajuste& e) { e.pct = 0; }, "É obrigatório o preenchimento do percentual padrão de reajuste de contratos.", "", {}},
        {"by client with no client chosen", [](EscolhaReajuste& e) { e.porCliente = true; },
         "É obrigatório o preenchimento do cliente.", "", {}},
        {"only the start date", [](EscolhaReajuste& e) { e.final = QDate(); }, "É obrigatório o preenchimento da data final.", "", {}},
        {"only the end date", [](EscolhaReajuste& e) { e.inicio = QDate(); }, "É obrigatório o preenchimento da data do início.", "", {}},
        {"end before start", [](EscolhaReajuste& e) { e.inicio = QDate(2027, 2, 1); },
         "A data início não pode ser maior que a data final.", "", {}},
        {"no dates: the special question", [](EscolhaReajuste& e) { e.inicio = e.final = QDate(); }, "", todos, false},
        {"base values and an increase move the end date, box disabled",
         [](EscolhaReajuste& e) { e.atualizaData = true; e.atualizaDataHab = false; }, "", normal, true},
        {"base values and a decrease never move it", [](EscolhaReajuste& e) { e.decrescimo = true; e.atualizaData = true; },
         "", normal, false},
        {"without base values only an enabled box moves it: nothing to readjust",
         [](EscolhaReajuste& e) { e.valoresBase = false; e.atualizaData = true; e.atualizaDataHab = false; },
         "Nada a reajustar: marque em \"Reajustar também\" o que deseja reajustar.", "", {}},
        {"nothing ticked, the end date's box enabled: both named",
         [](EscolhaReajuste& e) { e.valoresBase = false; e.atualizaDataHab = true; },
         "Nada a reajustar: marque em \"Reajustar também\" o que deseja reajustar, ou \"Atualizar Data Final do "
         "Contrato\".", "", {}},
        {"nothing ticked and no dates: refused before the question of every contract",
         [](EscolhaReajuste& e) { e.valoresBase = false; e.inicio = e.final = QDate(); },
         "Nada a reajustar: marque em \"Reajustar também\" o que deseja reajustar.", "", {}},
        {"without base values, enabled and ticked, even for a decrease",
         [](EscolhaReajuste& e) { e.valoresBase = false; e.decrescimo = true; e.atualizaData = e.atualizaDataHab = true; },
         "", normal, true},
        {"price tables: no table chosen", [](EscolhaReajuste& e) { e.tabelas = true; },
         "É obrigatório o preenchimento da tabela de preço.", "", {}},
        {"price tables: no question", [](EscolhaReajuste& e) { e.tabelas = true; e.idTabela = 0; }, "", "", QStringLiteral("<ausente>")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EscolhaReajuste e;
        e.pct = 5;
        e.inicio = QDate(2027, 1, 1);
        e.final = QDate(2027, 1, 31);
        e.valoresBase = true;
        c.escolha(e);
        const PedidoReajuste p = fPedidoReajuste(1, e);
        EXPECT_EQ(p.erro, QString::fromUtf8(c.erro));
        if (!p.erro.isEmpty())
            continue;
        EXPECT_EQ(p.pergunta, QString::fromUtf8(c.pergunta));
        EXPECT_EQ(valor(p.filtro, "MoveData"), c.moveData);
    }
}

} // namespace
