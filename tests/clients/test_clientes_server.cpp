// The client company record against a real server: a new client through
// the person pre-check with its satellites' defaults, a person of another
// role taking the client role on the same row, the all-or-nothing save, the
// checks at every save, and a changed document.

#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "core/UCadValidaNovo.h"
#include "core/UFuncoesForm.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/MaskEdit.h"

#include "core/UFuncoes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QRadioButton>

using namespace vemo;
using namespace vemo::test;

namespace {

const QString kCNPJ = QStringLiteral("11222333000181");
const QString kOutroCNPJ = QStringLiteral("11444777000161");

class Clientes : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        for (const QString& doc : {kCNPJ, kOutroCNPJ})
            removePessoas(doc);
        municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
        cnae = valorSql(QStringLiteral("SELECT min(ID_CNAE) FROM CNAE")).toInt();
        ASSERT_GT(municipio, 0);
        ASSERT_GT(cnae, 0);
    }

    static void removePessoas(const QString& doc)
    {
        const QString ids = QStringLiteral("(SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1')").arg(doc);
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente IN ") + ids);
        sql(QStringLiteral("DELETE FROM Cli_Obs WHERE ID_Cliente IN ") + ids);
        sql(QStringLiteral("DELETE FROM Pessoas WHERE Nro_Docto = '%1'").arg(doc));
    }

    // Include on module 24: the pre-check gets the CNPJ, the form fn.
    void inclui(const QString& doc, const std::function<void(TFrmCadClientes&)>& fn)
    {
        comForm<TFrmCadClientes>(24, acIncluir, fn, log, fPreCadastro(doc, 1));
    }

    void preenche(TFrmCadClientes& f)
    {
        ClientDataSet* ds = f.Cadastro();
        const QVariantMap v{{"Nome", "Metalúrgica Teste Ltda"}, {"IE_RG", "123456789"}, {"Tipo_End", "R"},
                            {"Endereco", "Rua das Flores"},       {"End_Nro", "12"},        {"Bairro", "Centro"},
                            {"Cod_Municipio", municipio},          {"Cep", "01001000"},     {"UF", "SP"},
                            {"Fone1", "1134567890"}};
        for (auto it = v.begin(); it != v.end(); ++it)
            ds->FieldByName(it.key())->SetValue(it.value());
        f.CdsPess_Juridica->Edit();
        f.CdsPess_Juridica->FieldByName(QStringLiteral("ID_CNAE"))->SetAsInteger(cnae);
        pMostraCodigo(CodigoPesquisa{f.DBEdID_CNAE, f.LbDsc_CNAE, nullptr,
                                     QStringLiteral("SELECT Descricao FROM CNAE WHERE ID_CNAE = "),
                                     QStringLiteral("Descricao")});
    }

    int idDe(const QString& doc)
    {
        return valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(doc)).toInt();
    }

    int municipio = 0;
    int cnae = 0;
};

TEST_F(Clientes, NewClientIsSavedWithItsSatellitesAndTheirDefaults)
{
    inclui(kCNPJ, [&](TFrmCadClientes& f) {
        EXPECT_EQ(f.Modo(), 0);
        EXPECT_FALSE(f.DBEdNome->isReadOnly());
        preenche(f);
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.Modo(), 1);
    });
    const int id = idDe(kCNPJ);
    ASSERT_GT(id, 0);
    const QString p = QStringLiteral(" WHERE ID_Pessoa = %1").arg(id);
    const QString c = QStringLiteral(" WHERE ID_Cliente = %1").arg(id);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cliente::text || Fornecedor || NroDocto_Obrig || Status FROM Pessoas") + p)
                  .toString(),
              QStringLiteral("1000"));
    EXPECT_GT(valorSql(QStringLiteral("SELECT Cod_Cliente FROM Pessoas") + p).toInt(), 0);
    // The billing address took the main one; the legal-person defaults.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Endereco, Bairro, Cod_Municipio, Cep, admPublica,"
                                      " Enquadramento, Tipo_Sociedade, ID_CNAE) FROM Pess_Juridica") + p)
                  .toString(),
              QStringLiteral("Rua das Flores|Centro|%1|01001000|1|0|2|%2").arg(municipio).arg(cnae));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Atendimento, Bloqueado, Dia_Fechamento, Dia_Vencimento,"
                                      " Venc_DiasUteis, Recibo, Deducao_INSS, ID_AnamAudio, tpAmb, faixaFat, eSocial,"
                                      " Transmissor, ID_AreaAtuacao) FROM Cli_AD") + c)
                  .toString(),
              QStringLiteral("0|1|31|10|1|1|1|3|2|2|1|2|1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Ini_Exposicao, Ex_Resultados) FROM Cli_PPPCfg") + c)
                  .toString(),
              QStringLiteral("0|0"));
}

TEST_F(Clientes, AFailedSatelliteLeavesNothingSavedAndTheNextConfirmSavesAll)
{
    sql(QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp_falha_ppp() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$BEGIN RAISE EXCEPTION 'falha de teste'; END$$"));
    sql(QStringLiteral("CREATE TRIGGER TR_Falha_PPP BEFORE INSERT ON Cli_PPPCfg"
                       " FOR EACH ROW EXECUTE FUNCTION pg_temp_falha_ppp()"));
    bool removido = false;
    auto remove = [&] {
        if (!std::exchange(removido, true)) {
            sql(QStringLiteral("DROP TRIGGER IF EXISTS TR_Falha_PPP ON Cli_PPPCfg"));
            sql(QStringLiteral("DROP FUNCTION IF EXISTS pg_temp_falha_ppp()"));
        }
    };
    inclui(kCNPJ, [&](TFrmCadClientes& f) {
        preenche(f);
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("falha de teste"), Qt::CaseInsensitive))
            << log.texts().join(u'|').toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("Nro_Docto = '%1'").arg(kCNPJ)), 0);
        EXPECT_EQ(linhas(QStringLiteral("Pess_Juridica"),
                         QStringLiteral("ID_Pessoa = %1").arg(f.Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger())), 0);
        EXPECT_EQ(linhas(QStringLiteral("Cli_AD"),
                         QStringLiteral("ID_Cliente = %1").arg(f.Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger())), 0);
        remove();
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    remove();
    const int id = idDe(kCNPJ);
    ASSERT_GT(id, 0);
    EXPECT_EQ(linhas(QStringLiteral("Pess_Juridica"), QStringLiteral("ID_Pessoa = %1").arg(id)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_AD"), QStringLiteral("ID_Cliente = %1").arg(id)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_PPPCfg"), QStringLiteral("ID_Cliente = %1").arg(id)), 1);
}

TEST_F(Clientes, ChecksRefuseTheSaveAndKeepTheInput)
{
    struct Caso {
        const char* nome;
        std::function<void(TFrmCadClientes&)> muda;
        QString mensagem;
    } casos[] = {
        {"required fields",
         [](TFrmCadClientes& f) { f.Cadastro()->FieldByName(QStringLiteral("Fone1"))->Clear(); },
         QStringLiteral("- Telefone")},
        {"no CNAE",
         [](TFrmCadClientes& f) {
             f.CdsPess_Juridica->FieldByName(QStringLiteral("ID_CNAE"))->Clear();
             f.LbDsc_CNAE->clear();
         },
         QStringLiteral("Classificação Nacional de Atividade Econômica - CNAE")},
        {"closing day 0",
         [](TFrmCadClientes& f) {
             f.CdsCli_Ad->Edit();
             f.CdsCli_Ad->FieldByName(QStringLiteral("Dia_Fechamento"))->SetAsInteger(0);
         },
         QStringLiteral("dia do fechamento e vencimento")},
        {"the document saved meanwhile by another workstation",
         [](TFrmCadClientes&) {
             sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, NroDocto_Obrig, Fornecedor)"
                                " VALUES ((SELECT coalesce(max(ID_Pessoa), 0) + 1000 FROM Pessoas),"
                                " 'Outra Estação Ltda', '%1', 0, 1)").arg(kCNPJ));
         },
         QStringLiteral("CNPJ/CPF/CEI já está cadastrado para Outra Estação Ltda")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        removePessoas(kCNPJ);
        inclui(kCNPJ, [&](TFrmCadClientes& f) {
            preenche(f);
            c.muda(f);
            log.clear();
            f.BtnOk->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(log.texts().join(u'|').contains(c.mensagem)) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(texto(f.Cadastro(), "Endereco"), QStringLiteral("Rua das Flores"));
        });
        EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("Nro_Docto = '%1' AND Cliente = 1").arg(kCNPJ)), 0);
    }
}

TEST_F(Clientes, APersonOfAnotherRoleBecomesAClientOnTheSameRow)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, NroDocto_Obrig, Fornecedor, Cliente, Status,"
                       " ID_Usu_Cad, Tipo_Pessoa) VALUES ((SELECT coalesce(max(ID_Pessoa), 0) + 1000 FROM Pessoas),"
                       " 'Fornecedor Antigo Ltda', '%1', 0, 1, 0, 0, 77, 1)").arg(kCNPJ));
    const int id = idDe(kCNPJ);
    log.answer(mbYes); // include the supplier as a client
    inclui(kCNPJ, [&](TFrmCadClientes& f) {
        EXPECT_EQ(f.Modo(), 2);
        EXPECT_EQ(f.Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(), id);
        preenche(f);
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("Nro_Docto = '%1'").arg(kCNPJ)), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Cliente, Fornecedor, ID_Usu_Cad, Cod_Cliente > 0)"
                                      " FROM Pessoas WHERE ID_Pessoa = %1").arg(id))
                  .toString(),
              QStringLiteral("1|1|77|t"));
    EXPECT_EQ(linhas(QStringLiteral("Cli_AD"), QStringLiteral("ID_Cliente = %1").arg(id)), 1);
}

TEST_F(Clientes, ExistingClientOpensLockedAndADocumentLeftWithOneHolderMakesItPrincipal)
{
    inclui(kCNPJ, [&](TFrmCadClientes& f) {
        preenche(f);
        f.BtnOk->click();
    });
    const int id = idDe(kCNPJ);
    ASSERT_GT(id, 0);
    // A second row kept as a duplicate of the same number.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, NroDocto_Obrig, Fornecedor)"
                       " VALUES ((SELECT coalesce(max(ID_Pessoa), 0) + 1000 FROM Pessoas), 'Duplicado Ltda',"
                       " '%1', 1, 1)").arg(kCNPJ));

    ClientDataSet* ds = dm.CdsClientes;
    ds->Close();
    pSetDMModulo(24, QStringLiteral("P.ID_Pessoa = %1").arg(id), QString());
    ds->Open();
    ASSERT_EQ(ds->RecordCount(), 1);
    comForm<TFrmCadClientes>(24, acEditar, [&](TFrmCadClientes& f) {
        EXPECT_EQ(f.Modo(), 1);
        for (DBEdit* e : {f.DBEdNome, f.DBEdNro_Docto, f.DBEdCod_Cliente, f.DBEdIE_RG})
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        EXPECT_FALSE(f.DBEdEndereco->isReadOnly());
        EXPECT_TRUE(f.LbLibera->isEnabled());
        // The region list holds only the current region (none) until dropped down.
        sql(QStringLiteral("INSERT INTO Regioes (ID_Regiao, Descricao) VALUES (901, 'Região Norte Teste'),"
                           " (902, 'Região Sul Teste') ON CONFLICT DO NOTHING"));
        EXPECT_EQ(f.CdsRegioes->RecordCount(), 0);
        f.CmbRegiao->showPopup();
        EXPECT_GE(f.CdsRegioes->RecordCount(), 2);
        EXPECT_EQ(f.CdsRegioes->RecordCount(), linhas(QStringLiteral("Regioes")));
        f.CmbRegiao->hidePopup();
        // The phone shows the mask of its digits; typing it goes without one.
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Fone1"))->EditMask(), QStringLiteral("(99)9999-9999;0; "));
        QFocusEvent entra(QEvent::FocusIn);
        QApplication::sendEvent(f.DBEdFone1, &entra);
        EXPECT_TRUE(ds->FieldByName(QStringLiteral("Fone1"))->EditMask().isEmpty());
        ds->Edit();
        ds->FieldByName(QStringLiteral("Fone1"))->SetAsString(QStringLiteral("11987654321"));
        emit f.DBEdFone1->editingFinished();
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Fone1"))->EditMask(), QStringLiteral("(99)99999-9999;0; "));
        // The address controls show the billing address and back.
        EXPECT_EQ(f.DBEdEndereco->text(), texto(ds, "Endereco"));
        f.RbCobranca->setChecked(true);
        EXPECT_EQ(f.DBEdEndereco->field()->DataSet(), f.CdsPess_Juridica);
        EXPECT_EQ(f.DBEdBairro->field()->DataSet(), f.CdsPess_Juridica);
        f.RbFaturamento->setChecked(true);
        EXPECT_EQ(f.DBEdEndereco->field()->DataSet(), ds);
        // An observation added to a saved client belongs to it.
        f.CdsPess_Obs->Append();
        f.CdsPess_Obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Atende só pela manhã"));
        // The document changes to a number no one holds.
        ds->Edit();
        ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(kOutroCNPJ);
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Nro_Docto, NroDocto_Obrig) FROM Pessoas"
                                      " WHERE ID_Pessoa = %1").arg(id)).toString(),
              kOutroCNPJ + QStringLiteral("|0"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT NroDocto_Obrig FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJ)).toInt(),
              0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Obs FROM Pess_Obs WHERE ID_Pessoa = %1").arg(id)).toString(),
              QStringLiteral("Atende só pela manhã"));
}

TEST_F(Clientes, PostalCodeFillsTheAddressOnlyWhenChangedAndABadEmailIsRefused)
{
    sql(QStringLiteral("DELETE FROM CEP WHERE Cep = '99999001'"));
    sql(QStringLiteral("INSERT INTO CEP (Cep, Tipo_Logradouro, Logradouro, Bairro, Cod_Municipio, Nome_Municipio, UF)"
                       " VALUES ('99999001', 'AV', 'Avenida do Teste', 'Jardim', %1, 'Cidade Teste', 'MG')")
            .arg(municipio));
    DataPacket cfg;
    cfg.fields = {FieldDef{"Pesq_CEP", FieldType::SmallInt}};
    cfg.rows = {{1}};
    dm.CdsCfgConn->SetData(cfg);
    inclui(kCNPJ, [&](TFrmCadClientes& f) {
        preenche(f);
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Cep"))->SetAsString(QStringLiteral("99999001"));
        f.pSaiCep();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Avenida do Teste"));
        EXPECT_EQ(texto(ds, "Bairro"), QStringLiteral("Jardim"));
        EXPECT_EQ(texto(ds, "UF"), QStringLiteral("MG"));
        // Leaving the same code again keeps what was typed by hand.
        ds->FieldByName(QStringLiteral("Endereco"))->SetAsString(QStringLiteral("Rua Digitada"));
        f.pSaiCep();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Rua Digitada"));

        const struct {
            const char* email;
            bool recusado;
        } emails[] = {{"ana@b.co", true}, {"ana souza@empresa.com", true}, {"ana@empresa.com", false}, {"", false}};
        for (const auto& e : emails) {
            SCOPED_TRACE(e.email);
            ds->FieldByName(QStringLiteral("Email"))->SetAsString(QString::fromUtf8(e.email));
            log.clear();
            Guard([&] { f.pSaiEmail(f.DBEdEmail); });
            EXPECT_EQ(log.texts(), e.recusado ? QStringList{QStringLiteral("E-mail inválido.")} : QStringList());
        }
    });
    dm.CdsCfgConn->Close();
}

} // namespace
