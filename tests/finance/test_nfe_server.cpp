// Service invoices against a real server: the cancellation through DspNF and
// its command, the batch marked as sent and the municipality's return.

#include "FinanceiroTestSupport.h"

#include "core/UServerClasses.h"
#include "core/rules/UNotaFiscal.h"

using namespace vemo;
using namespace vemo::test;

namespace {

class NFeServidor : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        sql(QStringLiteral("DELETE FROM Ped_Fatura WHERE ID_Empresa = 1 AND ID_Pedido BETWEEN 88900 AND 88999"));
        sql(QStringLiteral("DELETE FROM NF WHERE ID_NF BETWEEN 8801 AND 8899"));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido BETWEEN 88900 AND 88999"));
        sql(QStringLiteral("INSERT INTO Municipios (Cod_Municipio, Nome, UF) VALUES (3550308, 'São Paulo', 'SP')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("UPDATE Pessoas SET Cod_Municipio = 3550308 WHERE ID_Pessoa = 1"));
        sql(QStringLiteral("INSERT INTO Mot_CancNF (ID_MotCancNF, Descricao) VALUES (88, 'Erro de digitação')"
                           " ON CONFLICT DO NOTHING"));
    }

    // An invoice of company 1 (or another), emitted on the given date.
    static void nota(int id, int rps, int status, const QString& emissao, int empresa = 1)
    {
        sql(QStringLiteral("INSERT INTO NF (ID_NF, ID_Empresa, ID_Pedido, ID_Cliente, Cod_NF, Dta_Fatura, Dta_Emissao,"
                           " Status, Vlr_Total, Dta_Cad) VALUES (%1, %5, 1, 1, %2, COALESCE(%4, CURRENT_DATE) - 40, %4, %3, 100,"
                           " COALESCE(%4, CURRENT_DATE) - 40)")
                .arg(id)
                .arg(rps)
                .arg(status)
                .arg(emissao)
                .arg(empresa));
    }

    static QString estado(int id)
    {
        return valorSql(QStringLiteral("SELECT Situacao || '/' || Status || '/' || COALESCE(Dta_Canc::text, '-') || '/'"
                                       " || COALESCE(ID_MotCancNF::text, '-') || '/' || COALESCE(ID_Usu_Canc::text, '-')"
                                       " || '/' || COALESCE(Cod_NFe::text, '-') FROM NF WHERE ID_NF = %1")
                            .arg(id))
            .toString();
    }

    // Cancels the invoice through its provider, as the invoice form does; the
    // server's refusal, empty when kept.
    QString cancela(int id, const QDate& data, const std::function<void(ClientDataSet&)>& extra = {},
                    const QString& comando = QStringLiteral("padrao"))
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMComercial, QStringLiteral("DspNF"), {id});
        EXPECT_EQ(ds.RecordCount(), 1);
        ds.Edit();
        ds.FieldByName(QStringLiteral("Situacao"))->SetAsInteger(1);
        ds.FieldByName(QStringLiteral("Dta_Canc"))->SetAsDateTime(data.startOfDay());
        ds.FieldByName(QStringLiteral("ID_MotCancNF"))->SetAsInteger(88);
        ds.FieldByName(QStringLiteral("ID_Usu_Canc"))->SetAsInteger(999);
        if (extra)
            extra(ds);
        ds.Post();
        rules::ComandoCancelaNF c;
        c.iEmpresa = 1;
        c.iPedido = 1;
        c.iNF = id;
        c.dCancelamento = data;
        c.iUsuario = 1;
        return aplicaComComando({&ds}, comando == QStringLiteral("padrao") ? rules::fComandoCancelaNF(c) : comando);
    }

    static QDate hoje() { return valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate(); }
};

TEST_F(NFeServidor, CancellationFollowsTheMonthAndYearOfEmission)
{
    struct Caso {
        const char* nome;
        int status;
        QString emissao;
        bool aceita;
    } casos[] = {
        {"numbered, same month", 2, "CURRENT_DATE", true},
        {"numbered, same month last year", 2, "(CURRENT_DATE - interval '1 year')::date", false},
        {"numbered, emitted last month", 2, "(CURRENT_DATE - interval '1 month')::date", false},
        {"not sent yet, emitted last month", 0, "(CURRENT_DATE - interval '1 month')::date", true},
    };
    int id = 8801;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nota(id, 88000 + id, c.status, c.emissao);
        const QString antes = estado(id);
        const QString recusa = cancela(id, hoje());
        if (c.aceita) {
            EXPECT_EQ(recusa, QString());
            EXPECT_TRUE(estado(id).startsWith(QStringLiteral("1/%1/%2/88/").arg(c.status).arg(hoje().toString(Qt::ISODate))))
                << estado(id).toStdString();
            const int usuario = valorSql(QStringLiteral("SELECT ID_Usu_Canc FROM NF WHERE ID_NF = %1").arg(id)).toInt();
            EXPECT_TRUE(usuario > 0 && usuario != 999) << "the logged user is recorded, not the row's: " << usuario;
        } else {
            EXPECT_TRUE(recusa.contains(QStringLiteral("só pode ser cancelada no mês da sua emissão"))) << recusa.toStdString();
            EXPECT_EQ(estado(id), antes);
        }
        ++id;
    }
}

TEST_F(NFeServidor, OnlyACancellationWithItsCommandIsWritten)
{
    nota(8810, 88810, 0, QStringLiteral("CURRENT_DATE"));
    const QString antes = estado(8810);
    const auto valor = [](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("Vlr_Total"))->SetAsFloat(1); };
    struct Caso {
        const char* nome;
        QDate data;
        std::function<void(ClientDataSet&)> extra;
        QString comando;
        const char* recusa;
    } casos[] = {
        {"no command", hoje(), {}, QString(), "foi alterada sem o seu comando"},
        {"the command names another invoice", hoje(), {}, QStringLiteral("C1;1;8811;;%1;0;0;0;1;1;").arg(hoje().toString("dd/MM/yyyy")),
         "foi alterada sem o seu comando"},
        {"the amount changed too", hoje(), valor, QStringLiteral("padrao"), "o campo vlr_total não pode ser alterado"},
        {"a date after the server's", hoje().addDays(1), {}, QStringLiteral("padrao"), "não pode ser maior que a data do sistema"},
        {"a date before the emission", hoje().addDays(-1), {}, QStringLiteral("padrao"), "não pode ser menor que a data de emissão"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString recusa = cancela(8810, c.data, c.extra, c.comando);
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa))) << recusa.toStdString();
        EXPECT_EQ(estado(8810), antes);
    }
    EXPECT_EQ(cancela(8810, hoje()), QString());
    EXPECT_TRUE(cancela(8810, hoje()).contains(QStringLiteral("já está cancelada")));
}

TEST_F(NFeServidor, ABatchIsMarkedSentWholeOrNotAtAll)
{
    nota(8820, 88820, 0, QStringLiteral("CURRENT_DATE"));
    nota(8821, 88821, 0, QStringLiteral("CURRENT_DATE"));
    nota(8822, 88822, 0, QStringLiteral("CURRENT_DATE"), 2);
    const auto lote = [](QList<int> ids) {
        DataPacket p;
        p.fields = {FieldDef{"ID_NF", FieldType::Integer}};
        for (int id : ids)
            p.rows.push_back(Row{id});
        return WirePacket::of(p);
    };
    TDMComercialClient comercial(dm.SQLConn);
    const auto enviados = [] { return linhas(QStringLiteral("NF"), QStringLiteral("ID_NF BETWEEN 8820 AND 8822 AND Status = 1")); };
    EXPECT_THROW(comercial.fNFe_UpdateEnvio(1, 0, QStringLiteral("STATUS = 1, Vlr_Total = 0"), lote({8820})),
                 std::exception);
    EXPECT_THROW(comercial.fNFe_UpdateEnvio(1, 0, QStringLiteral("STATUS = 1"), lote({8820, 8822})), std::exception)
        << "another company's invoice";
    EXPECT_EQ(enviados(), 0);
    EXPECT_TRUE(comercial.fNFe_UpdateEnvio(1, 0, QStringLiteral("STATUS = 1"), lote({8820, 8821})));
    EXPECT_EQ(enviados(), 2);
    EXPECT_THROW(comercial.fNFe_UpdateEnvio(1, 0, QStringLiteral("STATUS = 1"), lote({8820})), std::exception)
        << "already sent";
}

TEST_F(NFeServidor, TheReturnNumbersTheInvoicesOrNothing)
{
    nota(8830, 88830, 1, QStringLiteral("NULL::date"));
    nota(8831, 88831, 1, QStringLiteral("NULL::date"));
    sql(QStringLiteral("UPDATE NF SET Dta_Cad = CURRENT_DATE, Dta_Fatura = CURRENT_DATE WHERE ID_NF IN (8830, 8831)"));
    const auto retorno = [](QList<std::tuple<int, int, int>> linhas) {
        DataPacket p;
        p.fields = {FieldDef{"Cod_NF", FieldType::Integer}, FieldDef{"Cod_NFe", FieldType::Integer},
                    FieldDef{"Cod_Verificador", FieldType::String, 10}, FieldDef{"Dta_Emissao", FieldType::Date},
                    FieldDef{"Situacao", FieldType::SmallInt}, FieldDef{"Dta_Canc", FieldType::Date}};
        for (const auto& [rps, nfe, sit] : linhas)
            p.rows.push_back(Row{rps, nfe, QStringLiteral("AB12CD34"), QDate(2026, 3, 11), sit,
                          sit ? QVariant(QDate(2026, 3, 12)) : QVariant()});
        return WirePacket::of(p);
    };
    TDMComercialClient comercial(dm.SQLConn);
    EXPECT_THROW(comercial.fNFe_Retorno(1, 3550308, retorno({{88830, 501, 0}, {99999, 502, 0}})), std::exception);
    EXPECT_EQ(estado(8830), QStringLiteral("0/1/-/-/-/-")) << "nothing applied";
    // A return sent for another municipality than the company's seat.
    EXPECT_THROW(comercial.fNFe_Retorno(1, 3304557, retorno({{88830, 501, 0}})), std::exception);
    EXPECT_EQ(estado(8830), QStringLiteral("0/1/-/-/-/-"));
    EXPECT_TRUE(comercial.fNFe_Retorno(1, 3550308, retorno({{88830, 501, 0}, {88831, 502, 1}})));
    EXPECT_EQ(estado(8830), QStringLiteral("0/2/-/-/-/501"));
    // Cancelled by the municipality, recorded by the user who read its return.
    EXPECT_EQ(estado(8831), QStringLiteral("1/2/2026-03-12/-/%1/502").arg(vemo::testing::TestServer::testUserId()));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_Emissao FROM NF WHERE ID_NF = 8830")).toDate(), QDate(2026, 3, 11));
}

// A cancellation in the municipality's return undoes the invoice's billing as
// the program's own cancellation does: no instalment of the invoice is left
// open. Where a title of the billing is settled the invoice is cancelled all
// the same, its billing stays, and the answer names the title to reverse; the
// return's other lines are read on.
TEST_F(NFeServidor, TheReturnsCancellationLeavesNothingToCollect)
{
    sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo BETWEEN 88600 AND 88699"));
    // Invoices 8860 and 8861 (RPS 88860 and 88861) of orders 88960 and 88961,
    // each with its title of two instalments; the second's first is settled.
    for (int i : {0, 1}) {
        const int pedido = 88960 + i, nf = 8860 + i, titulo = 88601 + 10 * i;
        sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, Tipo_Pedido, Tipo_Fatura,"
                           " Status, Vlr_Total, Dta_Aprovacao, ID_Fatura) VALUES (1, %1, 1, 0, 2, 1, 3, 100, CURRENT_DATE,"
                           " %1)")
                .arg(pedido));
        nota(nf, 80000 + nf, 1, QStringLiteral("NULL::date"));
        sql(QStringLiteral("UPDATE NF SET ID_Pedido = %1, ID_Fatura = %1, ID_LoteFatura = 8860 WHERE ID_NF = %2")
                .arg(pedido)
                .arg(nf));
        sql(QStringLiteral("INSERT INTO Ped_Fatura (ID_Empresa, ID_Fatura, ID_Pedido, ID_LoteFatura, ID_NF, Tipo_Fatura)"
                           " VALUES (1, %1, %1, 8860, %2, 1)")
                .arg(pedido)
                .arg(nf));
        sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Vlr_Titulo, Tipo_Titulo)"
                           " VALUES (1, %1, 1, %2, 100, 1)")
                .arg(titulo)
                .arg(80000 + nf));
        sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Vlr_Parcela, Vlr_Liquido, ID_LoteFatura, Status)"
                           " VALUES (%1, 1, 50, 50, 8860, %2), (%1, 2, 50, 50, 8860, 0)")
                .arg(titulo)
                .arg(i));
    }
    const auto parcelas = [](int titulo) {
        return valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status, ' ' ORDER BY Parcela) || ' / ' ||"
                                       " (SELECT Status FROM Titulos WHERE ID_Titulo = %1) FROM Tit_Parcelas"
                                       " WHERE ID_Titulo = %1")
                            .arg(titulo))
            .toString();
    };
    DataPacket p;
    p.fields = {FieldDef{"Cod_NF", FieldType::LargeInt}, FieldDef{"Cod_NFe", FieldType::LargeInt},
                FieldDef{"Cod_Verificador", FieldType::String, 10}, FieldDef{"Dta_Emissao", FieldType::Date},
                FieldDef{"Situacao", FieldType::SmallInt}, FieldDef{"Dta_Canc", FieldType::Date}};
    p.rows.push_back(Row{qint64(88861), qint64(611), QStringLiteral("AB12CD34"), hoje(), 1, hoje()});
    p.rows.push_back(Row{qint64(88860), qint64(610), QStringLiteral("AB12CD35"), hoje(), 1, hoje()});
    QString avisos;
    ASSERT_TRUE(TDMComercialClient(dm.SQLConn).fNFe_Retorno(1, 3550308, WirePacket::of(p), avisos));
    EXPECT_TRUE(estado(8860).startsWith(QStringLiteral("1/2/%1/").arg(hoje().toString(Qt::ISODate))));
    EXPECT_EQ(parcelas(88601), QStringLiteral("1:2 2:2 / 1")) << "nothing of invoice 8860 is left to collect";
    EXPECT_TRUE(estado(8861).startsWith(QStringLiteral("1/2/"))) << "the municipality cancelled it";
    EXPECT_EQ(parcelas(88611), QStringLiteral("1:1 2:0 / 0")) << "its billing waits for the reversal";
    EXPECT_EQ(avisos, QStringLiteral("O RPS número 88861 foi cancelado pela prefeitura, mas a sua cobrança tem título já"
                                     " baixado (parcela 1 do título 88611): estorne a baixa e cancele as parcelas da"
                                     " cobrança."));
    const int usuario = valorSql(QStringLiteral("SELECT ID_Usu_Canc FROM NF WHERE ID_NF = 8860")).toInt();
    EXPECT_GT(usuario, 0) << "the logged user cancelled it";
    // Read again, an invoice already cancelled changes nothing more.
    ASSERT_TRUE(TDMComercialClient(dm.SQLConn).fNFe_Retorno(1, 3550308, WirePacket::of(p), avisos));
    EXPECT_EQ(avisos, QString());
}

TEST_F(NFeServidor, TheSaleGoesWithTheInvoiceOnlyWhenAskedAndAllowed)
{
    struct Caso {
        const char* nome;
        int tipoFatura;            // of the order
        QList<int> notas;          // the order's invoices, in ID_NF order
        int cancelada;             // the invoice cancelled
        bool outraCancelada;       // another invoice of the same billing cancelled before
        bool pedeVenda;            // "Cancelar a Venda" ticked
        bool aceita;
        int situacaoPedido;        // the order afterwards
    } casos[] = {
        {"first invoice of an order in parts, sale asked", 2, {8840, 8841}, 8840, false, true, true, 1},
        {"second invoice of an order in parts, sale asked", 2, {8842, 8843}, 8843, false, true, false, 0},
        {"billing with a cancelled invoice, sale asked", 3, {8844, 8845}, 8845, true, true, false, 0},
        {"billing with nothing cancelled, sale asked", 3, {8846, 8847}, 8847, false, true, true, 1},
        {"first invoice of an order in parts, sale kept", 2, {8848, 8849}, 8848, false, false, true, 0},
    };
    int pedido = 88900;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++pedido;
        // By service code (3) a billing spans orders: the other invoice is
        // another order's of the same billing.
        const int outroPedido = pedido + 50;
        for (int p : {pedido, outroPedido})
            sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, Tipo_Pedido, Tipo_Fatura,"
                               " Status, Vlr_Total, Orig_Registro, Dta_Aprovacao, ID_Fatura) VALUES (1, %1, 1, 0, 1, %2, 3,"
                               " 100.00, 1, CURRENT_DATE, %3)")
                    .arg(p)
                    .arg(c.tipoFatura)
                    .arg(pedido));
        for (int nf : c.notas) {
            const int dono = c.tipoFatura == 3 && nf != c.cancelada ? outroPedido : pedido;
            nota(nf, 80000 + nf, 0, QStringLiteral("CURRENT_DATE"));
            sql(QStringLiteral("UPDATE NF SET ID_Pedido = %1 WHERE ID_NF = %2").arg(dono).arg(nf));
            sql(QStringLiteral("INSERT INTO Ped_Fatura (ID_Empresa, ID_Fatura, ID_Pedido, ID_LoteFatura, ID_NF, Tipo_Fatura)"
                               " VALUES (1, %1, %2, 1, %3, %4)")
                    .arg(c.tipoFatura == 3 ? pedido : nf)
                    .arg(dono)
                    .arg(nf)
                    .arg(c.tipoFatura));
        }
        if (c.outraCancelada)
            sql(QStringLiteral("UPDATE NF SET Situacao = 1 WHERE ID_NF = %1").arg(c.notas.first()));
        const QString antes = estado(c.cancelada);
        rules::ComandoCancelaNF cmd;
        cmd.iEmpresa = 1;
        cmd.iPedido = pedido;
        cmd.iNF = c.cancelada;
        cmd.sFatura = QString::number(pedido);
        cmd.dCancelamento = hoje();
        cmd.iTipoPedido = 1;
        cmd.iTipoFatura = c.tipoFatura;
        cmd.iPosicao = int(c.notas.indexOf(c.cancelada)) + 1;
        cmd.bCancelaVenda = c.pedeVenda;
        cmd.iUsuario = 1;
        const QString recusa = cancela(c.cancelada, hoje(), {}, rules::fComandoCancelaNF(cmd));
        if (c.aceita) {
            EXPECT_EQ(recusa, QString());
            EXPECT_TRUE(estado(c.cancelada).startsWith(QStringLiteral("1/"))) << estado(c.cancelada).toStdString();
        } else {
            EXPECT_TRUE(recusa.contains(QStringLiteral("não pode ser cancelado com esta nota fiscal"))) << recusa.toStdString();
            EXPECT_EQ(estado(c.cancelada), antes) << "the invoice stays as it was";
        }
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Situacao FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = %1")
                               .arg(pedido))
                      .toInt(),
                  c.situacaoPedido);
    }
}

} // namespace
