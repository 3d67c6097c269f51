// Prospects and the desk's activity pages: the prospect record's rules as
// tables (the document checks in their order, the seller restriction, the
// links beside the e-mail and the site), the CIPA table's placement, and
// against a real server the suggestions of an activity, the CIPA sizing of
// the shipped NR-5 table, the contact in-use test and a quoted name.

#include "ComercialTestSupport.h"

#include "commercial/UCadProspects.h"
#include "commercial/UModComercial.h"
#include "core/UCadValidaNovo.h"
#include "commercial/UModComercialRegras.h"
#include "commercial/UProspectsRegras.h"
#include "core/UCamposModulos.h"
#include "core/UControlesPessoa.h"
#include "core/UFuncoes.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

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

} // namespace
