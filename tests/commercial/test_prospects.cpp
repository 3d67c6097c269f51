// Prospects and the desk's activity pages: the prospect record's rules as
// tables (the document checks in their order, the seller restriction, the
// links beside the e-mail and the site), the CIPA table's placement, and
// against a real server the suggestions of an activity, the CIPA sizing of
// the shipped NR-5 table, the contact in-use test and a quoted name; the
// prospect form on a saved prospect: its commercial lists, its commercial
// page, its masked lists and Enter in its code fields.

#include "support/RecusaDireito.h"
#include "ComercialTestSupport.h"

#include "clients/UCodigoCatalogo.h"
#include "commercial/UCadProspects.h"
#include "commercial/UModComercial.h"
#include "core/UCadValidaNovo.h"
#include "commercial/UModComercialRegras.h"
#include "commercial/UProspectsRegras.h"
#include "core/UCamposModulos.h"
#include "core/UControlesPessoa.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/TagHint.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

TEST(ProspectsRegras, DocumentChecksRunInTheirOrderAndStopAtTheFirst)
{
    const QString cnpj = QStringLiteral("11222333000181");
    const QString cpf = QStringLiteral("52998224725");
    struct Caso {
        const char* nome;
        QString numero, validado;
        int tipo;
        const char* dono;    // the other holder of the number
        bool contatoSemDocto;
        const char* mensagem;
        bool abaContatos;
        int perguntas;       // how many of the two server questions were asked
    };
    const Caso casos[] = {
        {"unchanged number", cnpj, cnpj, 1, "Outro", true, "", false, 0},
        {"no number", QString(), cnpj, 1, "Outro", true, "", false, 0},
        {"bad CNPJ before the holder", QStringLiteral("11222333000182"), QString(), 1, "Outro", true,
         "Número do CNPJ inválido!", false, 0},
        {"bad CPF", QStringLiteral("52998224724"), QString(), 0, "", false, "Número do CPF inválido!", false, 0},
        {"CAEPF has no digit test", QStringLiteral("123456789012345"), QString(), 2, "", false, "", false, 2},
        {"another holder before the contacts", cnpj, QString(), 1, "O'Brien Consultoria", true,
         "CNPJ já está cadastrado para O'Brien Consultoria", false, 1},
        {"holder of a CPF", cpf, QString(), 0, "Ana", false, "CPF já está cadastrado para Ana", false, 1},
        {"a contact without document", cnpj, QStringLiteral("00000000000000"), 1, "", true,
         "Obrigatório o preenchemento do CPF do(s) contato(s).", true, 2},
        {"all good", cnpj, QString(), 1, "", false, "", false, 2},
    };
    for (const Caso& c : casos) {
        int perguntas = 0;
        const RecusaDocumento r = fValidaDocumentoProspect(
            c.numero, c.validado, c.tipo,
            [&](const QString& n) {
                ++perguntas;
                EXPECT_EQ(n, c.numero) << c.nome;
                return QString::fromUtf8(c.dono);
            },
            [&] {
                ++perguntas;
                return c.contatoSemDocto;
            });
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(r.abaContatos, c.abaContatos) << c.nome;
        EXPECT_EQ(perguntas, c.perguntas) << c.nome;
    }
}

TEST(ProspectsRegras, ASellerOtherThanTheProspectsOrTheManagerSeesTheCommercialFieldsReadOnly)
{
    struct Caso {
        const char* nome;
        int vendedor;
        const char* usuarioVendedor; // "0": the logged user is a seller
        int usuario, gerente;
        bool bloqueado;
    };
    const Caso casos[] = {
        {"another seller", 10, "0", 11, 12, true},
        {"the prospect's seller", 10, "0", 10, 12, false},
        {"the commercial manager", 10, "0", 12, 12, false},
        {"not a seller", 10, "1", 11, 12, false},
        {"no seller on the prospect", 0, "0", 11, 12, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fComercialSomenteLeitura(c.vendedor, QString::fromLatin1(c.usuarioVendedor), c.usuario, c.gerente),
                  c.bloqueado)
            << c.nome;
}

TEST(ProspectsRegras, AbrirOpensOnlyWebSitesAndEnviarOnlyAValidAddress)
{
    struct Caso {
        const char* texto;
        const char* site;   // "" refused, null not asked
        const char* email;  // "" refused
    };
    const Caso casos[] = {
        {"www.padaria.com.br", "http://www.padaria.com.br", ""},
        {"https://padaria.com.br/contato", "https://padaria.com.br/contato", ""},
        {"file:///etc/passwd", "", ""},
        {"javascript:alert(1)", "", ""},
        {" ana@padaria.com.br ", nullptr, "mailto:ana@padaria.com.br"},
        {"ana@padaria.com.br?attach=/etc/passwd", nullptr, ""},
        {"ana@padaria.com.br,b@c.com", nullptr, ""},
        {"ana@padaria", nullptr, ""},
        {"mailto:ana@padaria.com.br", "", ""},
        {"", "", ""},
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromLatin1(c.texto);
        if (c.site)
            EXPECT_EQ(fUrlSite(texto).toString(), QString::fromLatin1(c.site)) << c.texto;
        EXPECT_EQ(fUrlEmail(texto).toString(), QString::fromLatin1(c.email)) << c.texto;
    }
}

TEST(ProspectsRegras, CIPARowsArePlacedInTheOrderOfTheirRangesWhateverOrderTheyCome)
{
    QList<LinhaCIPA> linhas;
    const int faixas[13][2] = {{0, 19},     {20, 29},     {30, 50},      {51, 80},     {81, 100},
                               {101, 120},  {121, 140},   {141, 300},    {301, 500},   {501, 1000},
                               {1001, 2500}, {2501, 5000}, {5001, 10000}};
    for (int i = 12; i >= 0; --i) // the server's order is not trusted
        linhas << LinhaCIPA{faixas[i][0], faixas[i][1], i + 1, i, i == 12 ? 2 : 0, i == 12 ? 1 : 0};
    QuadroCIPA q = fQuadroCIPA(QStringLiteral("G03"), linhas);
    EXPECT_EQ(q.grupo, QStringLiteral("G-03"));
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(q.efetivos[i], i + 1) << i;
        EXPECT_EQ(q.suplentes[i], i) << i;
    }
    EXPECT_EQ(q.efetivos[13], 2) << "above 10 000: the last range's members per group";
    EXPECT_EQ(q.suplentes[13], 1);

    // Fewer rows: the later ranges and the range above 10 000 stay 0.
    q = fQuadroCIPA(QStringLiteral("G01"), linhas.mid(8)); // the five first ranges, unordered
    EXPECT_EQ(q.efetivos[0], 1);
    EXPECT_EQ(q.efetivos[4], 5);
    for (int i = 5; i < kFaixasCIPA; ++i)
        EXPECT_EQ(q.efetivos[i] + q.suplentes[i], 0) << i;
    // No group: no code, every cell 0.
    q = fQuadroCIPA(QString(), {});
    EXPECT_TRUE(q.grupo.isEmpty());
    for (int i = 0; i < kFaixasCIPA; ++i)
        EXPECT_EQ(q.efetivos[i] + q.suplentes[i], 0) << i;
    EXPECT_EQ(fFaixasCIPA().size(), kFaixasCIPA);
    EXPECT_EQ(fAplicacaoCalc(1), QStringLiteral("Recomendação"));
    for (const QVariant& v : {QVariant(2), QVariant(0), QVariant()})
        EXPECT_EQ(fAplicacaoCalc(v), QStringLiteral("Obrigatório"));
}

constexpr int kParteBase = 960870; // parties 960870..960874
constexpr int kContatoUsado = 960879;
constexpr int kContatoLivre = 960878;

class Prospects : public ComercialServidor {
protected:
    // A prospect of the suite whose main activity is sCod_CNAE ("" none).
    static void parte(int id, const QString& nome, const QString& cnae)
    {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Fone1, Cliente, Prospect, Status)"
                           " VALUES (%1, $$%2$$, 1, '1133334444', 0, 1, 0) ON CONFLICT DO NOTHING")
                .arg(id)
                .arg(nome));
        if (!cnae.isEmpty())
            sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE) SELECT %1, ID_CNAE FROM CNAE"
                               " WHERE Cod_CNAE = '%2' ON CONFLICT (ID_Pessoa) DO UPDATE SET ID_CNAE = EXCLUDED.ID_CNAE")
                    .arg(id)
                    .arg(cnae));
    }

    // The desk shown through the dispatcher with iParte as its party.
    void comParte(int iParte, const std::function<void(TFrmModComercial&)>& fn)
    {
        bool visto = false;
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmModComercial*>(d);
            if (!f)
                return int(mrCancel);
            visto = true;
            SetTag(f->LbEmProspeccao, iParte);
            f->pDetalhaCliente();
            fn(*f);
            f->reject();
            return int(mrCancel);
        });
        Guard([&] { pManutencaoModulo(41, acEditar); });
        EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }
};

TEST_F(Prospects, CIPASizingOfEachRiskDegreeIsTheShippedNR5Table)
{
    // One class of each degree; its CIPA table is that of its degree.
    QString cnae[5];
    for (int grau = 1; grau <= 4; ++grau) {
        cnae[grau] = valorSql(QStringLiteral("SELECT min(C.Cod_CNAE) FROM CNAE C INNER JOIN CNAE_Classes CC"
                                             " ON CC.Cod_CNAEClasse = left(C.Cod_CNAE, 5)"
                                             " WHERE CC.Grau_Risco = %1 AND CC.ID_CIPAGrupo IS NOT NULL")
                                  .arg(grau))
                         .toString();
        ASSERT_FALSE(cnae[grau].isEmpty()) << grau;
        parte(kParteBase + grau, QStringLiteral("Prospect grau %1").arg(grau), cnae[grau]);
    }
    // Quadro I of NR-5 (nr05_dimensionamento.csv, nr05_acrescimo_acima_10000.csv):
    // the range holding the head count and its members.
    struct Caso {
        int grau, empregados, faixa, efetivos, suplentes;
    };
    const Caso casos[] = {
        {1, 25, 1, 0, 0},      {1, 120, 5, 1, 1},    {1, 7000, 12, 8, 6},  {1, 12000, 13, 1, 1},
        {2, 60, 3, 1, 1},      {2, 120, 5, 2, 1},    {2, 2000, 10, 6, 5},  {2, 20000, 13, 1, 1},
        {3, 25, 1, 1, 1},      {3, 120, 5, 2, 1},    {3, 450, 8, 5, 4},    {3, 15000, 13, 2, 2},
        {4, 10, 0, 0, 0},      {4, 120, 5, 4, 2},    {4, 130, 6, 4, 2},    {4, 9000, 12, 13, 10},
        {4, 10001, 13, 2, 2},
    };
    for (int grau = 1; grau <= 4; ++grau) {
        comParte(kParteBase + grau, [&](TFrmModComercial& f) {
            f.PgcComercial->setCurrentWidget(f.TbsCNAE);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(f.EdGrupoCIPA->text(), QStringLiteral("G-0%1").arg(grau));
            EXPECT_EQ(f.TbCIPA->rowCount(), kFaixasCIPA);
            for (const Caso& c : casos) {
                if (c.grau != grau)
                    continue;
                EXPECT_EQ(f.TbCIPA->item(c.faixa, 1)->text(), QString::number(c.efetivos)) << grau << " " << c.empregados;
                EXPECT_EQ(f.TbCIPA->item(c.faixa, 2)->text(), QString::number(c.suplentes)) << grau << " " << c.empregados;
            }
            // The same party again reads nothing: the table stays as filled.
            f.TbCIPA->item(0, 1)->setText(QStringLiteral("x"));
            f.PgcComercial->setCurrentWidget(f.TbsProspeccao);
            f.PgcComercial->setCurrentWidget(f.TbsCNAE);
            EXPECT_EQ(f.TbCIPA->item(0, 1)->text(), QStringLiteral("x"));
        });
    }
    // A party without activity: no group, every cell 0.
    parte(kParteBase, QStringLiteral("Prospect sem atividade"), QString());
    comParte(kParteBase, [&](TFrmModComercial& f) {
        f.PgcComercial->setCurrentWidget(f.TbsCNAE);
        EXPECT_TRUE(f.EdGrupoCIPA->text().isEmpty());
        for (int i = 0; i < kFaixasCIPA; ++i) {
            EXPECT_EQ(f.TbCIPA->item(i, 1)->text(), QStringLiteral("0")) << i;
            EXPECT_EQ(f.TbCIPA->item(i, 2)->text(), QStringLiteral("0")) << i;
        }
    });
}

TEST_F(Prospects, SuggestionsFollowTheActivitysCodeAndDegreeAndAnObligationWins)
{
    const QString cnae = QStringLiteral("2512800");
    const int grau = valorSql(QStringLiteral("SELECT Grau_Risco FROM CNAE WHERE Cod_CNAE = '2512800'")).toInt();
    ASSERT_GT(grau, 0);
    parte(kParteBase + 5, QStringLiteral("Prospect sugestões"), cnae);
    parte(kParteBase + 6, QStringLiteral("Prospect sem atividade sugestões"), QString());
    sql(QStringLiteral("DELETE FROM CNAE_Produtos"));
    sql(QStringLiteral("INSERT INTO CNAE_Produtos (Cod_CNAE, Grau_Risco, ID_Produto, Aplicacao) VALUES"
                       " (NULL, NULL, 9905, 1),"  // every activity
                       " ('25', NULL, 9901, 1),"  // the division, recommended ...
                       " ('25128', NULL, 9901, 2)," // ... and its class makes it obligatory
                       " ('86', NULL, 9902, 2),"  // another division
                       " (NULL, %1, 9906, 2),"    // the activity's degree
                       " (NULL, %2, 9904, 1),"    // another degree
                       " ('2512', NULL, 9903, 2)") // an inactive product
            .arg(grau)
            .arg(grau == 4 ? 1 : grau + 1));
    const auto sugestoes = [](TFrmModComercial& f) {
        QStringList l;
        ClientDataSet* s = f.CdsPesq_ProdutosCNAE;
        for (s->First(); !s->Eof(); s->Next())
            l << s->FieldByName(QStringLiteral("ID_Produto"))->AsString() + u' '
                     + s->FieldByName(QStringLiteral("AplicacaoCalc"))->AsString();
        return l;
    };
    comParte(kParteBase + 5, [&](TFrmModComercial& f) {
        EXPECT_TRUE(f.PgcComercial->isTabVisible(f.PgcComercial->indexOf(f.TbsSugestoes)));
        f.PgcComercial->setCurrentWidget(f.TbsSugestoes);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        // Obligatory first, then by name.
        EXPECT_EQ(sugestoes(f), (QStringList{QStringLiteral("9901 Obrigatório"), QStringLiteral("9906 Obrigatório"),
                                             QStringLiteral("9905 Recomendação")}));
        EXPECT_EQ(f.CdsPesq_ProdutosCNAE->Tag(), kParteBase + 5);
    });
    comParte(kParteBase + 6, [&](TFrmModComercial& f) {
        f.PgcComercial->setCurrentWidget(f.TbsSugestoes);
        EXPECT_EQ(sugestoes(f), QStringList{QStringLiteral("9905 Recomendação")}) << "no code, degree 0";
    });
    sql(QStringLiteral("DELETE FROM CNAE_Produtos"));
}

TEST_F(Prospects, AContactNamedByAQuoteIsInUseAndAQuotedNameIsJustAName)
{
    parte(kParteBase + 7, QStringLiteral("O'Brien Consultoria"), QString());
    sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '96087000000140' WHERE ID_Pessoa = %1").arg(kParteBase + 7));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Contato, Status) VALUES"
                       " (%1, 'Contato Usado', 0, 1, 0), (%2, 'Contato Livre', 0, 1, 0) ON CONFLICT DO NOTHING")
            .arg(kContatoUsado)
            .arg(kContatoLivre));
    sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Pedido = 9870"));
    sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Contato, Tipo_Contato, ID_TabPreco,"
                       " Status, Dta_Cad) VALUES (1, 9870, %1, %2, 0, 1, 0, '2026-03-02')")
            .arg(kParteBase + 7)
            .arg(kContatoUsado));
    TDMProspectsClient servidor(dm.SQLConn);
    EXPECT_EQ(servidor.fContatoEmUso(kContatoUsado), 1);
    EXPECT_EQ(servidor.fContatoEmUso(kContatoLivre), 0);

    // The duplicate test sends the number bound and names its holder as kept.
    pCamposModulo(dm.CdsProspects);
    const RecusaDocumento r = fValidaDocumentoProspect(
        QStringLiteral("96087000000140"), QString(), 1,
        [&](const QString& n) {
            return fExisteCadastro(dm.CdsProspects, QStringLiteral("Nro_Docto"), n, QStringLiteral("Nome"), QString());
        },
        [] { return false; });
    EXPECT_EQ(r.mensagem, QStringLiteral("CNPJ já está cadastrado para O'Brien Consultoria"));

    // The desk's party search finds the name with its apostrophe.
    comParte(0, [&](TFrmModComercial& f) {
        f.CmbTipoPesquisa->setCurrentIndex(0);
        f.EdTextoPesquisa->setText(QStringLiteral("O'Brien"));
        log.clear();
        f.BtnPesquisa->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        ASSERT_TRUE(dm.CdsClientes->Active());
        EXPECT_TRUE(dm.CdsClientes->Locate(QStringLiteral("ID_Pessoa"), kParteBase + 7));
    });
    sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Pedido = 9870"));
}

TEST_F(Prospects, ASupplierFoundFromTheDeskBecomesAProspectAndStaysASupplier)
{
    const int fornecedor = kParteBase + 8;
    const QString cnpj = QStringLiteral("96087000000220");
    for (const char* tabela : {"Cli_AD WHERE ID_Cliente", "Pess_Juridica WHERE ID_Pessoa", "Pess_Obs WHERE ID_Pessoa",
                               "Pessoas WHERE ID_Pessoa"})
        sql(QStringLiteral("DELETE FROM %1 = %2").arg(QString::fromLatin1(tabela)).arg(fornecedor));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Fone1, Endereco, Fornecedor,"
                       " Prospect, Cliente, NroDocto_Obrig, Status, ID_Usu_Cad) VALUES (%1, 'Ferragens Achadas Ltda', 'Achadas', 1,"
                       " '%2', '1140040000', 'Rua do Fornecedor', 1, 0, 0, 0, 0, 1) ON CONFLICT DO NOTHING")
            .arg(fornecedor)
            .arg(cnpj));
    sql(QStringLiteral("UPDATE Pessoas SET NroDocto_Obrig = 0, Prospect = 0, Fornecedor = 1 WHERE ID_Pessoa = %1")
            .arg(fornecedor));
    bool visto = false;
    comParte(0, [&](TFrmModComercial& f) {
        ModalScope modal([&](QDialog* d) -> int {
            if (auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d)) {
                const auto botoes = pre->GboxTipoPessoa->findChildren<QRadioButton*>();
                if (botoes.size() > 1)
                    botoes[1]->click();
                pre->MaskEdNro_Docto->SetText(cnpj);
                log.answer(mbYes); // "... Deseja realmente incluir como Prospect?"
                pre->BtnOk->click();
                return pre->result();
            }
            auto* p = dynamic_cast<TFrmCadProspects*>(d);
            if (!p)
                return int(mrCancel);
            visto = true;
            EXPECT_EQ(p->Modo(), 2);
            EXPECT_EQ(p->DBEdNome->text(), QStringLiteral("Ferragens Achadas Ltda"));
            p->BtnOk->click();
            EXPECT_FALSE(p->isVisible()) << log.texts().join(u'|').toStdString();
            return p->result();
        });
        f.BtnIncluir->click();
    });
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Prospect, Fornecedor, Cliente, Endereco, ID_Usu_Cad)"
                                      " FROM Pessoas WHERE ID_Pessoa = %1")
                           .arg(fornecedor))
                  .toString(),
              QStringLiteral("1|1|0|Rua do Fornecedor|1"));
    // Its company row took the billing address; its client row the defaults.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Endereco FROM Pess_Juridica WHERE ID_Pessoa = %1").arg(fornecedor)).toString(),
              QStringLiteral("Rua do Fornecedor"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Venc_DiasUteis || '|' || Dia_Fechamento FROM Cli_AD WHERE ID_Cliente = %1")
                           .arg(fornecedor))
                  .toString(),
              QStringLiteral("0|31"));
}

constexpr int kVendedorA = 960890;
constexpr int kVendedorB = 960891;
constexpr int kProspectSalvo = 960892;
constexpr int kContatoUm = 960893;
constexpr int kContatoDois = 960894;
constexpr int kTabelaProspect = 69;

// A saved prospect of seller A, table 69 and contact one, with two linked
// contacts (a landline and a mobile), a main and a secondary activity.
void prospectSalvo(const QString& sCod_CNAE)
{
    for (int vendedor : {kVendedorA, kVendedorB}) {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, 'Vendedor %2 Prospect', 1, 0)"
                           " ON CONFLICT DO NOTHING")
                .arg(vendedor)
                .arg(vendedor == kVendedorA ? QStringLiteral("Alfa") : QStringLiteral("Beta")));
        sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Senha_Expira, Lemb_Contratos, Deve_AltSenha)"
                           " VALUES (%1, 'vend%1', 1, 1, 1) ON CONFLICT DO NOTHING")
                .arg(vendedor));
        sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario, Vendedor) VALUES (%1, 0) ON CONFLICT (ID_Usuario)"
                           " DO UPDATE SET Vendedor = 0")
                .arg(vendedor));
    }
    sql(QStringLiteral("INSERT INTO Tab_Precos (ID_TabPreco, Descricao, Status) VALUES (%1, 'Tabela Prospect', 0)"
                       " ON CONFLICT DO NOTHING")
            .arg(kTabelaProspect));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Fone1, Contato, Status)"
                       " VALUES (%1, 'Contato Um Prospect', 'Um', 0, '96089000193', '1140045678', 1, 0),"
                       " (%2, 'Contato Dois Prospect', 'Dois', 0, '96089000274', '1140041234', 1, 0) ON CONFLICT DO NOTHING")
            .arg(kContatoUm)
            .arg(kContatoDois));
    sql(QStringLiteral("UPDATE Pessoas SET Fone2 = '11987654321' WHERE ID_Pessoa = %1").arg(kContatoUm));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Fone1, Prospect, Status,"
                       " ID_Usu_Cad, Dta_Cad, Hora_Cad) VALUES (%1, 'Prospect Salvo Ltda', 'Salvo', 1, '96089000000189',"
                       " '1133334444', 1, 0, 1, '2026-03-02', '09:15:00') ON CONFLICT DO NOTHING")
            .arg(kProspectSalvo));
    sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE) SELECT %1, ID_CNAE FROM CNAE WHERE Cod_CNAE = '%2'"
                       " ON CONFLICT (ID_Pessoa) DO UPDATE SET ID_CNAE = EXCLUDED.ID_CNAE")
            .arg(kProspectSalvo)
            .arg(sCod_CNAE));
    sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Vendedor, ID_TabPreco, ID_ContatoCml, Qtde_Func) VALUES"
                       " (%1, %2, %3, %4, 40) ON CONFLICT (ID_Cliente) DO UPDATE SET ID_Vendedor = EXCLUDED.ID_Vendedor,"
                       " ID_TabPreco = EXCLUDED.ID_TabPreco, ID_ContatoCml = EXCLUDED.ID_ContatoCml")
            .arg(kProspectSalvo)
            .arg(kVendedorA)
            .arg(kTabelaProspect)
            .arg(kContatoUm));
    sql(QStringLiteral("DELETE FROM Pess_Contatos WHERE ID_Pessoa = %1").arg(kProspectSalvo));
    // The links keep the contact's name and phones as the list shows them.
    sql(QStringLiteral("INSERT INTO Pess_Contatos (ID_Pessoa, ID_Contato, Nome_Contato, Fone1, Fone2, Nro_Docto) VALUES"
                       " (%1, %2, 'Contato Um Prospect', '1140045678', '11987654321', '96089000193'),"
                       " (%1, %3, 'Contato Dois Prospect', '1140041234', NULL, '96089000274')")
            .arg(kProspectSalvo)
            .arg(kContatoUm)
            .arg(kContatoDois));
    sql(QStringLiteral("DELETE FROM Pess_CNAE WHERE ID_Pessoa = %1").arg(kProspectSalvo));
    sql(QStringLiteral("INSERT INTO Pess_CNAE (ID_Pessoa, ID_CNAE, Cod_CNAE, Dsc_CNAE) SELECT %1, ID_CNAE, Cod_CNAE,"
                       " Descricao FROM CNAE WHERE Cod_CNAE = '4744001'")
            .arg(kProspectSalvo));
}

QStringList linhasLista(ClientDataSet* Cds, const char* sCampo)
{
    QStringList l;
    for (int i = 0; Cds->Active() && i < Cds->RecordCount(); ++i)
        l << Cds->valueAt(i, Cds->FieldByName(QString::fromLatin1(sCampo))->Index()).toString();
    return l;
}

TEST_F(Prospects, ASavedProspectsListsHoldItsOwnRowsUntilDroppedDown)
{
    prospectSalvo(QStringLiteral("2512800"));
    pAbreCadastro(dm.CdsProspects, 40, kProspectSalvo, QStringLiteral("ID_Pessoa"), false);
    ASSERT_EQ(dm.CdsProspects->RecordCount(), 1) << log.texts().join(u'|').toStdString();
    comForm<TFrmCadProspects>(40, acEditar, [&](TFrmCadProspects& f) {
        ASSERT_EQ(f.Modo(), 1);
        struct Caso {
            DBLookupComboBox* caixa;
            ClientDataSet* lista;
            const char* nome;
            QString doProspecto;
            QStringList aoAbrir;
        };
        const Caso casos[] = {
            {f.CmbVendedor, f.CdsVendedores, "Nome_Vendedor", QStringLiteral("Vendedor Alfa Prospect"),
             {QStringLiteral("Vendedor Alfa Prospect"), QStringLiteral("Vendedor Beta Prospect")}},
            {f.CmbTab_Preco, f.CdsTab_Precos, "Dsc_TabPreco", QStringLiteral("Tabela Prospect"),
             {QStringLiteral("Tabela Base"), QStringLiteral("Tabela Prospect")}},
            {f.CmbContatoCml, f.CdsContatosCml, "Nome_Contato", QStringLiteral("Contato Um Prospect"),
             {QStringLiteral("Contato Dois Prospect"), QStringLiteral("Contato Um Prospect")}},
        };
        for (const Caso& c : casos) {
            // On show, only the prospect's own row, shown in the box.
            EXPECT_EQ(linhasLista(c.lista, c.nome), QStringList{c.doProspecto}) << c.nome;
            EXPECT_EQ(c.caixa->currentText(), c.doProspecto) << c.nome;
            // The first drop-down loads the whole list; the value stays.
            Q_EMIT c.caixa->dropDown();
            const QStringList lista = linhasLista(c.lista, c.nome);
            for (const QString& esperado : c.aoAbrir)
                EXPECT_TRUE(lista.contains(esperado)) << c.nome << " " << esperado.toStdString();
            EXPECT_EQ(c.caixa->currentText(), c.doProspecto) << c.nome;
        }
        EXPECT_FALSE(linhasLista(f.CdsTab_Precos, "Dsc_TabPreco").contains(QStringLiteral("Tabela Reservada")))
            << "tables 2 and 3 are never offered";
        EXPECT_EQ(linhasLista(f.CdsContatosCml, "Nome_Contato").size(), 2) << "the prospect's contacts only";

        // Both contacts selected while the current one is free and the other
        // named by an order: nothing is unlinked.
        f.PgcGeral->setCurrentWidget(f.TbsContatos);
        ASSERT_EQ(f.CdsPess_Contatos->RecordCount(), 2);
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Pedido = 9871"));
        sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Contato, Tipo_Contato, ID_TabPreco,"
                           " Status, Dta_Cad) VALUES (1, 9871, %1, %2, 0, 1, 0, '2026-03-02')")
                .arg(kProspectSalvo)
                .arg(kContatoDois));
        pSelecionaTodos(f.DBGridContatos);
        ASSERT_TRUE(f.CdsPess_Contatos->Locate(QStringLiteral("ID_Contato"), kContatoUm));
        ASSERT_EQ(fLinhasExcluidas(f.CdsPess_Contatos, f.DBGridContatos).size(), 2);
        log.clear();
        log.answer(mbYes);
        f.BtnExContato->click();
        EXPECT_TRUE(log.texts().contains(QStringLiteral("Não é possível excluir este Cadastro, pois está sendo utilizado em "
                                                        "outros módulos do sistema.")))
            << log.texts().join(u'|').toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Pess_Contatos"), QStringLiteral("ID_Pessoa = %1").arg(kProspectSalvo)), 2);
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Pedido = 9871"));
        f.DBGridContatos->clearSelection();

        // An unlinked contact is no longer offered.
        ASSERT_TRUE(f.CdsPess_Contatos->Locate(QStringLiteral("ID_Contato"), kContatoDois));
        log.answer(mbYes);
        f.BtnExContato->click();
        EXPECT_EQ(f.CdsPess_Contatos->RecordCount(), 1) << log.texts().join(u'|').toStdString();
        Q_EMIT f.CmbContatoCml->dropDown();
        EXPECT_EQ(linhasLista(f.CdsContatosCml, "Nome_Contato"), QStringList{QStringLiteral("Contato Um Prospect")});
    }, log);
}

TEST_F(Prospects, TheCommercialPageShowsTheAuthorAndTheActivitysDegreeAndRAT)
{
    const QString outra = valorSql(QStringLiteral("SELECT min(Cod_CNAE) FROM CNAE WHERE Grau_Risco <> (SELECT Grau_Risco"
                                                  " FROM CNAE WHERE Cod_CNAE = '2512800')"))
                              .toString();
    ASSERT_FALSE(outra.isEmpty());
    // The shipped table has no RAT yet: two activities get one here.
    sql(QStringLiteral("UPDATE CNAE SET Pct_RAT = CASE WHEN Cod_CNAE = '2512800' THEN 3 ELSE 1.5 END"
                       " WHERE Cod_CNAE IN ('2512800', '%1')")
            .arg(outra));
    const auto semRAT = qScopeGuard([&] {
        sql(QStringLiteral("UPDATE CNAE SET Pct_RAT = NULL WHERE Cod_CNAE IN ('2512800', '%1')").arg(outra));
    });
    prospectSalvo(QStringLiteral("2512800"));
    const QString autor = valorSql(QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = 1")).toString();
    pAbreCadastro(dm.CdsProspects, 40, kProspectSalvo, QStringLiteral("ID_Pessoa"), false);
    comForm<TFrmCadProspects>(40, acEditar, [&](TFrmCadProspects& f) {
        QStringList abas;
        for (int i = 0; i < f.PgcGeral->count(); ++i)
            abas << f.PgcGeral->tabText(i);
        EXPECT_EQ(abas, (QStringList{QStringLiteral("Comercial"), QStringLiteral("Observação"),
                                     QStringLiteral("CNAE Secundários"), QStringLiteral("Contatos")}));
        EXPECT_EQ(f.PgcGeral->currentWidget(), f.TbsComercial);
        EXPECT_TRUE(f.TbsComercial->isAncestorOf(f.EdUsuario));
        EXPECT_TRUE(f.TbsComercial->isAncestorOf(f.EdCadastro));
        EXPECT_EQ(f.EdUsuario->text(), autor);
        EXPECT_EQ(f.EdCadastro->text(), QStringLiteral("02/03/2026 09:15:00"));

        // The degree and the RAT follow the activity shown, typed or emptied.
        const auto atividade = [](const QString& cod) {
            const clients::AtividadeCNAE a = clients::fAtividadeCNAE(
                valorSql(QStringLiteral("SELECT ID_CNAE FROM CNAE WHERE Cod_CNAE = '%1'").arg(cod)).toInt());
            return QStringList{a.Grau, a.RAT};
        };
        const QStringList inicial = atividade(QStringLiteral("2512800"));
        ASSERT_FALSE(inicial[0].isEmpty());
        ASSERT_TRUE(inicial[1].endsWith(u'%'));
        EXPECT_EQ((QStringList{f.LbGrau_Risco->text(), f.LbPct_RAT->text()}), inicial);
        for (const QString& cod : {outra, QString()}) {
            f.EdCod_CNAE->SetText(cod);
            Q_EMIT f.EdCod_CNAE->editingFinished();
            EXPECT_EQ((QStringList{f.LbGrau_Risco->text(), f.LbPct_RAT->text()}),
                      cod.isEmpty() ? (QStringList{QString(), QString()}) : atividade(cod))
                << cod.toStdString() << log.texts().join(u'|').toStdString();
        }
        EXPECT_NE(atividade(outra), inicial);

        // A secondary activity's code as it is written.
        f.PgcGeral->setCurrentWidget(f.TbsCNAE);
        ASSERT_EQ(f.CdsPess_CNAE->RecordCount(), 1);
        EXPECT_EQ(f.CdsPess_CNAE->FieldByName(QStringLiteral("Cod_CNAE"))->DisplayTextAt(0), QStringLiteral("4744-0-01"));

        // The contacts' phones with the masks their digits call for.
        f.PgcGeral->setCurrentWidget(f.TbsContatos);
        ASSERT_TRUE(f.CdsPess_Contatos->Locate(QStringLiteral("ID_Contato"), kContatoUm));
        const int linha = f.CdsPess_Contatos->RecNo() - 1;
        EXPECT_EQ(f.CdsPess_Contatos->FieldByName(QStringLiteral("Fone1"))->DisplayTextAt(linha),
                  QStringLiteral("(11)4004-5678"));
        EXPECT_EQ(f.CdsPess_Contatos->FieldByName(QStringLiteral("Fone2"))->DisplayTextAt(linha),
                  QStringLiteral("(11)98765-4321"));
    }, log);
}

TEST_F(Prospects, EnterInACodeFieldRunsItsLookupAndKeepsTheFocus)
{
    prospectSalvo(QStringLiteral("2512800"));
    const QString outra = valorSql(QStringLiteral("SELECT min(Cod_CNAE) FROM CNAE WHERE Cod_CNAE <> '2512800'")).toString();
    pAbreCadastro(dm.CdsProspects, 40, kProspectSalvo, QStringLiteral("ID_Pessoa"), false);
    comForm<TFrmCadProspects>(40, acEditar, [&](TFrmCadProspects& f) {
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        const auto enter = [](QWidget* w) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &k);
        };
        for (QLineEdit* e : std::initializer_list<QLineEdit*>{f.DBEdCep, f.DBEdCod_Municipio, f.DBEdQtde_Func,
                                                              f.DBEdID_Midia, f.EdCod_CNAE}) {
            e->setFocus();
            ASSERT_TRUE(e->hasFocus()) << e->objectName().toStdString();
            enter(e);
            EXPECT_TRUE(e->hasFocus()) << e->objectName().toStdString();
        }
        // A typed activity is looked up by Enter; the focus stays.
        f.EdCod_CNAE->setFocus();
        f.EdCod_CNAE->SetText(outra);
        log.clear();
        enter(f.EdCod_CNAE);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.CdsPess_Juridica->FieldByName(QStringLiteral("ID_CNAE"))->AsInteger(),
                  valorSql(QStringLiteral("SELECT ID_CNAE FROM CNAE WHERE Cod_CNAE = '%1'").arg(outra)).toInt());
        EXPECT_TRUE(f.EdCod_CNAE->hasFocus());
        // An unknown media code: refused, the focus stays.
        f.DBEdID_Midia->setFocus();
        f.CdsCli_Ad->Edit();
        f.CdsCli_Ad->FieldByName(QStringLiteral("ID_Midia"))->SetAsInteger(32000);
        log.clear();
        enter(f.DBEdID_Midia);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
        EXPECT_TRUE(f.DBEdID_Midia->hasFocus());
        f.CdsCli_Ad->Cancel();
    }, log);
}

} // namespace

namespace {

// A seller given the prospects (menu "Comercial") in the rights editor
// includes one: the include asks for the insert right in the module's own
// menu group, and the pre-check and the prospect's form follow.
TEST_F(Prospects, ASellerGivenTheProspectsInTheRightsEditorIncludesOne)
{
    constexpr int kVendedorNovo = 960895;
    using C = config::CaixaAcesso;
    entraComoUsuario(kVendedorNovo, QStringLiteral("Vendedor Novo Prospect"), 2, QStringLiteral("vendnovo96"),
                     QStringLiteral("v3ndnovo"), [this] {
                         direitosDoEditor(kVendedorNovo, [](config::TModeloAcesso& m) {
                             marcaMenu(m, 3);
                             marca(m, 3, 40, 0, {C::Consultar, C::Alterar, C::Incluir});
                         });
                     });
    bool preCadastro = false;
    bool formulario = false;
    ModalScope modal([&](QDialog* d) -> int {
        if (auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d)) {
            preCadastro = true;
            pre->MaskEdNro_Docto->SetText(QString());
            pre->BtnOk->click();
            return pre->result();
        }
        if (auto* p = dynamic_cast<TFrmCadProspects*>(d)) {
            formulario = true;
            EXPECT_EQ(p->Modo(), 0);
            p->reject();
        }
        return int(mrCancel);
    });
    log.answer(mbYes);
    Guard([] { pManutencaoModulo(40, acIncluir); });
    EXPECT_TRUE(preCadastro);
    EXPECT_TRUE(formulario) << log.texts().join(u'|').toStdString();
    EXPECT_FALSE(log.texts().contains(vemo::test::fInicioRecusaDireito())) << log.texts().join(u'|').toStdString();
}

} // namespace
