#pragma once
// Invoicing against a real server: clients with contracts billed by company
// 1 (a monthly client billed with invoices and its site billed on its own, a
// client billed with receipts, a quarterly one, one already charged this
// month, one billed by company 2), and helpers to read a method's rows.

#include "config/CadastrosTestSupport.h"

#include "core/UServerClasses.h"
#include "platform/data/Currency.h"
#include "platform/data/Errors.h"

#include <QDate>

namespace vemo::test {

constexpr int kCliMensal = 990901;   // monthly, invoices, closing day 20
constexpr int kCliRecibo = 990902;   // monthly, receipts
constexpr int kCliTrimestral = 990903; // quarterly, closing day 31
constexpr int kCliEmDia = 990904;    // monthly, already charged this month
constexpr int kCliOutraEmp = 990905; // monthly, billed by company 2
constexpr int kLocalProprio = 990911; // a site of kCliMensal billed on its own
constexpr int kLocalSede = 990912;    // a site billed in its client's statement

class FaturamentoServidor : public CadastrosServidor {
protected:
    static QString lista(const QList<int>& ids)
    {
        QStringList l;
        for (int id : ids)
            l << QString::number(id);
        return l.join(u',');
    }
    static QString clientes() { return lista({kCliMensal, kCliRecibo, kCliTrimestral, kCliEmDia, kCliOutraEmp}); }

    static void limpa()
    {
        const QString c = clientes();
        sql(QStringLiteral("DELETE FROM Ped_Fatura WHERE ID_Pedido IN (SELECT ID_Pedido FROM Pedidos WHERE ID_Cliente IN (%1))").arg(c));
        sql(QStringLiteral("DELETE FROM Cli_CobrPedidos WHERE ID_Pedido IN (SELECT ID_Pedido FROM Pedidos WHERE ID_Cliente IN (%1))").arg(c));
        sql(QStringLiteral("DELETE FROM Cli_CobrExames WHERE ID_Atendimento IN (SELECT ID_Atendimento FROM Atendimentos"
                           " WHERE ID_Cliente IN (%1))").arg(c));
        sql(QStringLiteral("DELETE FROM NF WHERE ID_Cliente IN (%1)").arg(c));
        sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Pessoa IN (%1)").arg(c));
        sql(QStringLiteral("DELETE FROM Atend_Exames WHERE ID_Atendimento IN (SELECT ID_Atendimento FROM Atendimentos"
                           " WHERE ID_Cliente IN (%1))").arg(c));
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente IN (%1)").arg(c));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente IN (%1)").arg(c));
        sql(QStringLiteral("DELETE FROM Ped_Itens WHERE ID_Pedido IN (SELECT ID_Pedido FROM Pedidos WHERE ID_Cliente IN (%1))").arg(c));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Cliente IN (%1)").arg(c));
        sql(QStringLiteral("DELETE FROM Cli_Cobrancas WHERE ID_Cliente IN (%1)").arg(c));
        sql(QStringLiteral("DELETE FROM Cli_Controle WHERE ID_Cliente IN (%1)").arg(c));
        sql(QStringLiteral("DELETE FROM Cli_LotaSub WHERE ID_Lotacao IN (%1)").arg(lista({kLocalProprio, kLocalSede})));
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Lotacao IN (%1)").arg(lista({kLocalProprio, kLocalSede})));
        sql(QStringLiteral("DELETE FROM Cli_ContrItens WHERE ID_Contrato IN (SELECT ID_Contrato FROM Cli_Contratos WHERE ID_Cliente IN (%1))").arg(c));
        sql(QStringLiteral("DELETE FROM Cli_ContrTabDesc WHERE ID_Contrato IN (SELECT ID_Contrato FROM Cli_Contratos WHERE ID_Cliente IN (%1))").arg(c));
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Cliente IN (%1)").arg(c));
        sql(QStringLiteral("DELETE FROM Cli_Obs WHERE ID_Cliente IN (%1)").arg(c));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente IN (%1)").arg(c));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1)").arg(c));
    }

    // A client with its contract (number = client id; sites: the site's id)
    // billed by the company, and its last charge (none when invalid).
    static void cliente(int id, const QString& nome, int recibo, int diaFechamento, int periodo, int empresa,
                        const QDate& ultCobranca)
    {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Cliente, Status, Cod_Cliente,"
                           " Email, Fone1) VALUES (%1, '%2', 'Fantasia %1', '11222333000181', 1, 0, %1 - 990000,"
                           " 'financeiro%1@cliente.com.br', '1133334444')")
                .arg(id)
                .arg(nome));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, Recibo, Dia_Fechamento, Dia_Vencimento,"
                           " Tipo_Empresa, Tx_Adm, Deducao_ISS, Deducao_IR, Deducao_PCC, Deducao_INSS, Qtde_Func)"
                           " VALUES (%1, %1, %2, %3, 10, 0, 0, 0, 0, 0, 0, 12)")
                .arg(id)
                .arg(recibo)
                .arg(diaFechamento));
        contrato(id, id, 0, periodo, empresa);
        if (ultCobranca.isValid())
            ultimaCobranca(id, 0, empresa, ultCobranca);
    }

    static void contrato(int contrato, int cliente, int local, int periodo, int empresa)
    {
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, ID_Local, Status,"
                           " Cobr_Periodo, ID_EmpServMed, Dta_IniContrato, ServMed, Cobr_ServMed, Vlr_ServMed)"
                           " VALUES (%1, %2, %3, %4, 0, %5, %3, DATE '2024-01-01', 0, 0, 30.00)")
                .arg(contrato)
                .arg(cliente)
                .arg(empresa)
                .arg(local)
                .arg(periodo));
    }

    static void ultimaCobranca(int cliente, int local, int empresa, const QDate& data)
    {
        sql(QStringLiteral("INSERT INTO Cli_Controle (ID_Cliente, ID_Local, ID_Empresa, Dta_UltCobranca)"
                           " VALUES (%1, %2, %3, '%4')")
                .arg(cliente)
                .arg(local)
                .arg(empresa)
                .arg(data.toString(Qt::ISODate)));
    }

    static void local(int id, int cliente, int localFatura)
    {
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, Status)"
                           " VALUES (%1, %2, 1, 'Obra %1', 0)")
                .arg(id)
                .arg(cliente));
        sql(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, Nro_Docto, Local_Fatura, ID_Contrato)"
                           " VALUES (%1, '99888777000166', %2, %1)")
                .arg(id)
                .arg(localFatura));
        contrato(id, cliente, id, 0, 1);
    }

    // The order cancelled with the reason as the order form does; the
    // server's refusal, empty when kept.
    QString cancelaPedido(int pedido, int motivo)
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMComercial, QStringLiteral("DspPedido"), {1, pedido});
        ds.Edit();
        ds.FieldByName(QStringLiteral("Situacao"))->SetAsInteger(1);
        ds.FieldByName(QStringLiteral("ID_MotCancPed"))->SetAsInteger(motivo);
        ds.Post();
        return aplicaComComando({&ds}, {});
    }

    static QDate hoje() { return valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate(); }
    static QDate diaDoMes(const QDate& mes, int dia)
    {
        return QDate(mes.year(), mes.month(), std::min(dia, QDate(mes.year(), mes.month(), 1).daysInMonth()));
    }

    void criaClientes()
    {
        const QDate h = hoje();
        cliente(kCliMensal, QStringLiteral("Construtora Mensal Ltda"), 1, 20, 0, 1, diaDoMes(h.addMonths(-1), 20));
        local(kLocalProprio, kCliMensal, 1);
        ultimaCobranca(kCliMensal, kLocalProprio, 1, diaDoMes(h.addMonths(-1), 20));
        local(kLocalSede, kCliMensal, 0);
        cliente(kCliRecibo, QStringLiteral("Padaria Recibo ME"), 0, 20, 0, 1, diaDoMes(h.addMonths(-1), 20));
        cliente(kCliTrimestral, QStringLiteral("Metalúrgica Trimestral SA"), 1, 31, 2, 1, diaDoMes(h.addMonths(-3), 31));
        cliente(kCliEmDia, QStringLiteral("Comércio Em Dia Ltda"), 1, 20, 0, 1, diaDoMes(h, 20));
        cliente(kCliOutraEmp, QStringLiteral("Transportes Outra Empresa"), 1, 20, 0, 2, diaDoMes(h.addMonths(-1), 20));
    }

    static Params filtro(std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        Params p;
        for (const auto& [nome, v] : valores)
            p.add(QString::fromLatin1(nome), FieldType::Unknown, v);
        return p;
    }

    // The packet's rows of the fixture's clients, each as the named columns
    // joined by ":" (dates ISO), rows by " "; or "recusa: " + the refusal.
    template <class Chamada>
    static QString linhasDe(Chamada chamada, const QStringList& colunas)
    {
        try {
            const DataPacket r = chamada().decode();
            const int iCliente = r.fieldIndex(QStringLiteral("ID_Cliente"));
            QStringList l;
            for (const Row& row : r.rows) {
                if (iCliente >= 0 && !clientes().split(u',').contains(row[iCliente].toString()))
                    continue;
                QStringList v;
                for (const QString& c : colunas) {
                    const int i = r.fieldIndex(c);
                    if (i < 0)
                        return QStringLiteral("sem coluna ") + c;
                    const QVariant x = row[i];
                    if (x.metaType() == QMetaType::fromType<Currency>())
                        v << x.value<Currency>().toString();
                    else
                        v << (x.typeId() == QMetaType::QDate ? x.toDate().toString(Qt::ISODate) : x.toString());
                }
                l << v.join(u':');
            }
            return l.join(u' ');
        } catch (const Exception& e) {
            return QStringLiteral("recusa: ") + e.message();
        }
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) VALUES (2, 'Filial Faturamento', 1, 0)"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Status) VALUES (%1, 2, 0)"
                           " ON CONFLICT DO NOTHING")
                .arg(vemo::testing::TestServer::testUserId()));
        criaClientes();
    }
};

} // namespace vemo::test
