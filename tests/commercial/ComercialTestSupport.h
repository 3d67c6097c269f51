#pragma once
// The commercial forms against a real server: the record-form fixture with
// the commercial forms registered, and the products and price tables the
// suites share.

#include "config/CadastrosTestSupport.h"

#include "commercial/Comercial.h"

namespace vemo::test {

class ComercialServidor : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        commercial::registraForms();
        // Exams 9901 (priced in table 1 of companies 1 and 2), 9902 and 9905,
        // an inactive exam 9903, a vaccine and a service; table 1 and table 2.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (9901, 'Acuidade visual comercial', 0, 0), (9902, 'Eletrocardiograma comercial', 0, 0),"
                           " (9903, 'Exame inativo comercial', 0, 1), (9904, 'Vacina antitetânica comercial', 1, 0),"
                           " (9905, 'Glicemia comercial', 0, 0), (9906, 'Laudo ergonômico comercial', 2, 0)"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Tab_Precos (ID_TabPreco, Descricao) VALUES (1, 'Tabela Base'),"
                           " (2, 'Tabela Reservada') ON CONFLICT DO NOTHING"));
        // The counter of new tables past the tables the suites write.
        sql(QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_TabPreco', 70)"
                           " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, 70)"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) VALUES (2, 'Filial Comercial', 1, 0)"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                           " (1, 1, 9901, 55.00), (2, 1, 9901, 99.00), (1, 1, 9902, 80.00), (1, 2, 9902, 81.00)"
                           " ON CONFLICT DO NOTHING"));
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // The logged company with its name (the desk's header).
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 100}};
        empresa.rows = {{1, QStringLiteral("Clínica Vemo Matriz")}};
        dm.CdsEmpConn->SetData(empresa);
    }

    // A price table of the suite's own (numbers from 60 up).
    static void tabela(int id, const QString& descricao)
    {
        sql(QStringLiteral("DELETE FROM Tab_PrecosProd WHERE ID_TabPreco = %1").arg(id));
        sql(QStringLiteral("DELETE FROM Tab_Precos WHERE ID_TabPreco = %1").arg(id));
        sql(QStringLiteral("INSERT INTO Tab_Precos (ID_TabPreco, Descricao, Status) VALUES (%1, '%2', 0)")
                .arg(id)
                .arg(descricao));
    }
};

} // namespace vemo::test
