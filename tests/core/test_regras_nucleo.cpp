// The rules of the core that are plain functions: the exception handler's
// table of messages, the rights evaluation table and the calculated fields of
// the shared data module's datasets.

#include "core/UDM1.h"
#include "core/UExcecoes.h"
#include "core/UPermissao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DireitoFaltante.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"

#include <functional>

#include <gtest/gtest.h>

using namespace vemo;

namespace {

// --- Exception handler ------------------------------------------------------------------

struct ErroCase {
    const char* name;
    QString mensagem;
    int regra;
    AcaoErro acao;
    QString texto;
};

class TabelaErros : public ::testing::TestWithParam<ErroCase> { };

TEST_P(TabelaErros, FirstMatchingRuleDecides)
{
    const ErroCase& c = GetParam();
    const TratamentoErro t = fTrataErro(c.mensagem);
    EXPECT_EQ(t.regra, c.regra);
    EXPECT_EQ(int(t.acao), int(c.acao));
    EXPECT_EQ(t.mensagem, c.texto);
}

const QString kHostInacessivel = QStringLiteral(
    "O servidor srv01 não pode ser acessado.\rEste problema pode estar ocorrendo por problemas na conexão\r"
    "desta estação com a rede, ou por problemas de configuração ou firewals.\r"
    "Esta Aplicação será finalizada. Contate o suporte mais próximo.");

INSTANTIATE_TEST_SUITE_P(
    Regras, TabelaErros,
    ::testing::Values(
        ErroCase{"ReadErrorReconnects", "Read error: conexão com o banco de dados perdida", 1, AcaoErro::Reconectar, {}},
        ErroCase{"ReadErrorComesBeforeKeyViolation", "Read error after key violation", 1, AcaoErro::Reconectar, {}},
        ErroCase{"SessionEndedOnTheServerEndsTheProgram",
                 QStringLiteral("Sessão encerrada no servidor. Entre no sistema novamente."), 1,
                 AcaoErro::MensagemFechaPrincipal, QStringLiteral("Sessão encerrada no servidor. Entre no sistema novamente.")},
        ErroCase{"InvalidDate", "'31/02/2026' is not a valid date", 2, AcaoErro::Mensagem,
                 "Data inválida, proceda a correção."},
        ErroCase{"RequiredFieldNamesTheQuotedField", "Field 'Nome' must have a value", 3, AcaoErro::Mensagem,
                 "É obrigatório o preenchimento do campo Nome."},
        ErroCase{"ServerUserMessageBetweenMarkers", "INIO cliente está bloqueado para atendimento.FIM", 4,
                 AcaoErro::Mensagem, "O cliente está bloqueado para atendimento."},
        ErroCase{"MarkersInsideALongerText", "Erro no servidor: INIValor inválidoFIM (linha 3)", 4,
                 AcaoErro::Mensagem, "Valor inválido"},
        ErroCase{"LowerCaseIniIsNoMarker", "Definição duplicada", 32, AcaoErro::Mensagem,
                 "Ocorreu o seguinte erro: \rDEFINIÇÃO DUPLICADA"},
        ErroCase{"IniWithoutFimGoesOnToTheKeyRule",
                 "Violation of PRIMARY or UNIQUE KEY constraint \"PK_INICIO\" on table \"x\". Key (a)=(1) already exists.",
                 15, AcaoErro::Mensagem,
                 "Registro Duplicado\r\n\"PK_INICIO\" ON TABLE \"X\". KEY (A)=(1) ALREADY EXISTS."},
        ErroCase{"FimBeforeIniIsNoMarker", "FIM de arquivo em INI_CONFIG", 32, AcaoErro::Mensagem,
                 "Ocorreu o seguinte erro: \rFIM DE ARQUIVO EM INI_CONFIG"},
        ErroCase{"KeyViolation", "Key violation.", 5, AcaoErro::Mensagem, "Houve violação de Chave.  Registro já incluido."},
        ErroCase{"InputValue", "Input value too long", 6, AcaoErro::Mensagem,
                 "Campo preenchido com valor não válido, proceda a correção."},
        ErroCase{"InvalidTime", "'25:61' is not a valid time", 7, AcaoErro::Mensagem,
                 "Hora inválida, proceda a correção."},
        ErroCase{"ApplyFailed", "Erro ApplyUpdates", 8, AcaoErro::Mensagem,
                 "Não foi possível salvar a modificação no banco de dados."},
        ErroCase{"InvalidFloatQuotesTheValue", "'1,2,3' is not a valid floating point value", 9, AcaoErro::Mensagem,
                 "O valor  1,2,3 não é válido."},
        ErroCase{"NotNullColumnNamesTheColumn", "field value required: column Nome, table pessoas", 10,
                 AcaoErro::Mensagem, "Campo Nome deve ser preenchido."},
        ErroCase{"DuplicateValue", "attempt to store duplicate value", 11, AcaoErro::Mensagem,
                 "Não é permitido valor duplicado. "},
        ErroCase{"ForeignKey",
                 "The statement conflicted with the FOREIGN KEY constraint \"FK_A\" on table \"b\".", 12,
                 AcaoErro::Mensagem, "Operação não permitida, registro vinculado em outra tabela."},
        ErroCase{"ProviderNotExported", "Provider not exported: DspEPC", 13, AcaoErro::Mensagem,
                 "Provider not exported: DspEPC\rVersão do servidor de aplicação incompatível com a Aplicação"},
        ErroCase{"UnknownColumnClosesTheMainWindow", "SQL Server Error: Column unknown nome2", 14,
                 AcaoErro::MensagemFechaPrincipal,
                 "SQL Server Error: Column unknown nome2\rVersão do banco de dados incompatível com a Aplicação"},
        ErroCase{"SqlConnectionRequired", "SQLConnection property required for this operation", 16,
                 AcaoErro::Reconectar, {}},
        ErroCase{"MustApplyUpdates", "Must apply updates before refreshing data", 18, AcaoErro::Mensagem,
                 "É necessário aplicara as alterações antes de atualizar os dados"},
        ErroCase{"AccentedCatastrophicFailure", "Falha catastrófica", 19, AcaoErro::Reconectar, {}},
        ErroCase{"CatastrophicFailure", "Catastrophic failure", 22, AcaoErro::Reconectar, {}},
        ErroCase{"UnreachableHostEndsTheProgram",
                 "dbExpress Error: [0x0015]: Connection failed\nSQL Server Error: Unable to complete network request "
                 "to host \"srv01\". Connection refused",
                 24, AcaoErro::MensagemEncerra, kHostInacessivel},
        ErroCase{"OtherFailedConnectIsDropped", "dbExpress Error: [0x0015]: Connection failed", 24, AcaoErro::Ignora,
                 {}},
        ErroCase{"MissingDatabaseEndsTheProgram", "missing database", 25, AcaoErro::MensagemEncerra,
                 " Banco de Dados não encontrado.\r Tente novamente em alguns instantes ou\r entre em contato com sua "
                 "equipe técnica,\r provável problema de conexão com a rede.\r O programa será fechado."},
        ErroCase{"SocketReadReconnects", "Error reading from socket", 26, AcaoErro::Reconectar, {}},
        ErroCase{"WindowsSocketSuspendsRemindersAndReconnects", "Windows socket error: (10054)", 27,
                 AcaoErro::SuspendeEReconecta, {}},
        ErroCase{"TimestampText", "Could not parse SQL TimeStamp string", 28, AcaoErro::Mensagem,
                 "Data Inválida\rProceda a Correção"},
        ErroCase{"RpcServer", "The RPC server is unavailable", 29, AcaoErro::Reconectar, {}},
        ErroCase{"MissingConnectionFile", "Arquivo de configuração da conexão inexistente", 30,
                 AcaoErro::MensagemEncerra, "Arquivo de configuração da conexão inexistente"},
        ErroCase{"DatabaseConnection", "Erro na coxão com o banco de dados. Possiveis Causas: rede", 31,
                 AcaoErro::MensagemEncerra, "Erro na coxão com o banco de dados."},
        ErroCase{"AnythingElseInUpperCase", "Something went wrong with the ação", 32, AcaoErro::Mensagem,
                 "Ocorreu o seguinte erro: \rSOMETHING WENT WRONG WITH THE AÇÃO"},
        // The same errors as the application server words them in Portuguese.
        // A save whose outcome is unknown: told apart, the forms kept.
        ErroCase{"AnApplyWhoseAnswerWasLostKeepsTheForms",
                 "A resposta do servidor \"srv\" não chegou (o servidor fechou a conexão): não foi possível confirmar"
                 " se a gravação foi concluída; reabra o registro para conferir.",
                 1, AcaoErro::MensagemMantemForms,
                 "A resposta do servidor \"srv\" não chegou (o servidor fechou a conexão): não foi possível confirmar"
                 " se a gravação foi concluída; reabra o registro para conferir."},
        ErroCase{"ACommitTheServerCouldNotConfirmKeepsTheForms",
                 "INIO servidor perdeu a conexão com o banco de dados ao concluir a gravação: não foi possível confirmar"
                 " se a gravação foi concluída; reabra o registro para conferir.FIM",
                 1, AcaoErro::MensagemMantemForms,
                 "O servidor perdeu a conexão com o banco de dados ao concluir a gravação: não foi possível confirmar"
                 " se a gravação foi concluída; reabra o registro para conferir."},
        ErroCase{"ServerReadErrorReconnects",
                 "Erro de leitura: o servidor perdeu a conexão com o banco de dados (terminating connection)", 1,
                 AcaoErro::Reconectar, {}},
        ErroCase{"ServerNotNullNamesTheColumn", "Valor obrigatório não informado: coluna Nome, tabela pessoas", 10,
                 AcaoErro::Mensagem, "Campo Nome deve ser preenchido."},
        ErroCase{"ServerForeignKey",
                 "Violação de chave estrangeira \"FK_A\" na tabela \"b\": o registro está vinculado a outro.", 12,
                 AcaoErro::Mensagem, "Operação não permitida, registro vinculado em outra tabela."},
        ErroCase{"ServerProviderNotExported", "Provedor não exportado pelo servidor: DspEPC", 13, AcaoErro::Mensagem,
                 "Provedor não exportado pelo servidor: DspEPC\rVersão do servidor de aplicação incompatível com a "
                 "Aplicação"},
        ErroCase{"ServerUnknownColumnClosesTheMainWindow", "Coluna desconhecida no banco de dados: nome2", 14,
                 AcaoErro::MensagemFechaPrincipal,
                 "Coluna desconhecida no banco de dados: nome2\rVersão do banco de dados incompatível com a Aplicação"},
        ErroCase{"ServerDuplicateKey",
                 "Violação de chave primária ou única \"PK_X\" na tabela \"x\". Chave (a)=(1) já existe.", 15,
                 AcaoErro::Mensagem, "Registro Duplicado\r\n\"PK_X\" NA TABELA \"X\". CHAVE (A)=(1) JÁ EXISTE."},
        ErroCase{"ServerDatabaseErrorShowsItsPortugueseText",
                 "INIDivisão por zero no cálculo. Confira os valores informados.FIM division by zero", 4,
                 AcaoErro::Mensagem, "Divisão por zero no cálculo. Confira os valores informados."},
        // A delete that a row still uses: what uses it in words, not the
        // foreign key that PostgreSQL's message after the marker names.
        ErroCase{"ServerDeleteOfAUsedRowSaysWhatUsesIt",
                 "INIExclusão não permitida: este EPI é usado em riscos de mapeamentos de riscos e, enquanto for, não"
                 " pode ser excluído.FIM update or delete on table \"epi\" violates foreign key constraint"
                 " \"fk_cli_mrepi_epi\" on table \"cli_mrepi\"",
                 4, AcaoErro::Mensagem,
                 "Exclusão não permitida: este EPI é usado em riscos de mapeamentos de riscos e, enquanto for, não pode"
                 " ser excluído."}),
    [](const auto& info) { return std::string(info.param.name); });

// The data layer's own errors, as a form meets them: each reaches the user in
// Portuguese, naming the field (by its title) and what to type, shown as the
// layer words it; the connection's failures still start the reconnection or
// end the program.
TEST(TabelaErrosDados, DataLayerMessagesReachTheUserInPortugueseNamingTheField)
{
    ClientDataSet ds;
    ds.AddField(QStringLiteral("nrRevisao"), FieldType::Integer)->SetDisplayLabel(QStringLiteral("Nº Revisão"));
    ds.AddField(QStringLiteral("Dta_Admissao"), FieldType::Date)->SetDisplayLabel(QStringLiteral("Admissão"));
    ds.AddField(QStringLiteral("Vlr_Total"), FieldType::Float)->SetDisplayLabel(QStringLiteral("Valor"));
    ds.AddField(QStringLiteral("Hora"), FieldType::Time)->SetDisplayLabel(QStringLiteral("Hora do Exame"));
    Field* nome = ds.AddField(QStringLiteral("Nome"), FieldType::String, 40);
    nome->SetDisplayLabel(QStringLiteral("Nome do Funcionário"));
    nome->SetRequired(true);
    ds.CreateDataSet();
    ds.Append();
    const auto mensagem = [](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const DatabaseError& e) {
            return e.message();
        }
        return QString();
    };
    struct Caso {
        const char* nome;
        std::function<void()> erro;
        int regra;
        const char* campo;
        const char* valor;
    } casos[] = {
        {"inteiro", [&] { ds.FieldByName(QStringLiteral("nrRevisao"))->SetText(QStringLiteral("PCMSO")); }, 9,
         "\"Nº Revisão\"", "'PCMSO'"},
        {"data", [&] { ds.FieldByName(QStringLiteral("Dta_Admissao"))->SetText(QStringLiteral("31/02/2026")); }, 2,
         "\"Admissão\"", "'31/02/2026'"},
        {"numero", [&] { ds.FieldByName(QStringLiteral("Vlr_Total"))->SetText(QStringLiteral("1,2,3")); }, 9,
         "\"Valor\"", "'1,2,3'"},
        {"hora", [&] { ds.FieldByName(QStringLiteral("Hora"))->SetText(QStringLiteral("25:61")); }, 7,
         "\"Hora do Exame\"", "'25:61'"},
        {"obrigatorio", [&] { ds.Post(); }, 3, "'Nome do Funcionário'", ""},
    };
    for (const Caso& c : casos) {
        const QString m = mensagem(c.erro);
        ASSERT_FALSE(m.isEmpty()) << c.nome;
        const TratamentoErro t = fTrataErro(m);
        EXPECT_EQ(t.regra, c.regra) << c.nome << ": " << m.toStdString();
        EXPECT_EQ(int(t.acao), int(AcaoErro::Mensagem)) << c.nome;
        EXPECT_EQ(t.mensagem, m) << c.nome << ": shown as the layer words it";
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.campo))) << c.nome << ": " << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.valor))) << c.nome << ": " << m.toStdString();
        for (const char* ingles : {"is not a valid", "must have a value", "Field '"})
            EXPECT_FALSE(m.contains(QLatin1String(ingles))) << c.nome << ": " << m.toStdString();
    }
    EXPECT_EQ(fTrataErro(QStringLiteral("Erro de leitura: a conexão com o servidor \"srv01\" foi perdida "
                                        "(o servidor fechou a conexão).")).acao,
              AcaoErro::Reconectar);
    const TratamentoErro semServidor = fTrataErro(QStringLiteral(
        "Falha na conexão: não foi possível acessar o servidor \"srv01\". Verifique a rede desta estação e se o "
        "servidor está ligado.\nConnection refused"));
    EXPECT_EQ(semServidor.regra, 24);
    EXPECT_EQ(int(semServidor.acao), int(AcaoErro::MensagemEncerra));
    EXPECT_EQ(semServidor.mensagem, kHostInacessivel);
    EXPECT_EQ(fTrataErro(QStringLiteral("Sem conexão com o servidor de aplicação para esta operação.")).acao,
              AcaoErro::Reconectar);
}

// The text of an error as the user reads it: a server's message between its
// markers, any other message whole (the slip e-mail's result shows it so).
TEST(TabelaErrosDados, TheServersMarkersAreNeverShown)
{
    EXPECT_EQ(fTextoDoErro(QStringLiteral("Erro no envio: INIO e-mail do sacado não foi informado.FIM (smtp)")),
              QStringLiteral("O e-mail do sacado não foi informado."));
    EXPECT_EQ(fTextoDoErro(QStringLiteral("Falha no servidor de e-mail.")), QStringLiteral("Falha no servidor de e-mail."));
}

// --- Rights evaluation ------------------------------------------------------------------

DireitosLinha L(int ca, int consultar = 0, int alterar = 0, int incluir = 0, int excluir = 0)
{
    return DireitosLinha{true, ca, consultar, alterar, incluir, excluir};
}
const DireitosLinha Ausente{};
const DireitosLinha Tudo = L(0);
const DireitosLinha Nada = L(1, 1, 1, 1, 1);

struct DireitoCase {
    const char* name;
    int nivel;
    int operacao;
    DireitosLinha M, Mo, R;
    bool permitido;
};

class AvaliacaoDireitos : public ::testing::TestWithParam<DireitoCase> { };

TEST_P(AvaliacaoDireitos, FollowsTheTable)
{
    const DireitoCase& c = GetParam();
    EXPECT_EQ(fAvaliaPermissao(c.nivel, c.operacao, c.M, c.Mo, c.R), c.permitido);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, AvaliacaoDireitos,
    ::testing::Values(
        DireitoCase{"MenuLevelFollowsMenuAccess", 1, 1, Tudo, Nada, Nada, true},
        DireitoCase{"MenuLevelRefusedMenu", 1, 1, L(1), Tudo, Tudo, false},
        DireitoCase{"MenuLevelIgnoresTheOperation", 1, 9, Tudo, Ausente, Ausente, true},
        DireitoCase{"MenuLevelWithoutMenuRowRefuses", 1, 1, Ausente, Tudo, Tudo, false},
        DireitoCase{"ModuleViewGranted", 2, 1, Tudo, L(1, 0, 1, 1, 1), Ausente, true},
        DireitoCase{"ModuleViewRefused", 2, 1, Tudo, L(0, 1, 0, 0, 0), Ausente, false},
        DireitoCase{"ModuleNeedsTheMenuAccess", 2, 1, L(1), Tudo, Ausente, false},
        DireitoCase{"ModuleEditFollowsAlterar", 2, 2, Tudo, L(1, 1, 0, 1, 1), Ausente, true},
        DireitoCase{"ModuleEditRefused", 2, 2, Tudo, L(0, 0, 1, 0, 0), Ausente, false},
        DireitoCase{"ModuleInsertFollowsIncluir", 2, 3, Tudo, L(1, 1, 1, 0, 1), Ausente, true},
        DireitoCase{"ModuleInsertRefused", 2, 3, Tudo, L(0, 0, 0, 1, 0), Ausente, false},
        DireitoCase{"ModuleDeleteFollowsExcluir", 2, 4, Tudo, L(1, 1, 1, 1, 0), Ausente, true},
        DireitoCase{"ModuleDeleteRefused", 2, 4, Tudo, L(0, 0, 0, 0, 1), Ausente, false},
        DireitoCase{"ModuleAccessFollowsCA", 2, 5, Tudo, L(0, 1, 1, 1, 1), Ausente, true},
        DireitoCase{"ModuleAccessRefused", 2, 5, Tudo, L(1, 0, 0, 0, 0), Ausente, false},
        DireitoCase{"ModuleWithoutModuleRowRefuses", 2, 1, Tudo, Ausente, Ausente, false},
        DireitoCase{"OperationZeroAlwaysAllowed", 2, 0, Ausente, Ausente, Ausente, true},
        DireitoCase{"OperationAboveFiveAlwaysAllowed", 3, 6, Nada, Nada, Nada, true},
        DireitoCase{"LevelZeroAlwaysAllowed", 0, 1, Nada, Nada, Nada, true},
        DireitoCase{"LevelAboveThreeAlwaysAllowed", 4, 2, Ausente, Ausente, Ausente, true},
        DireitoCase{"ResourceInsertRefusedWhenModuleRefusesEditAndAccess", 3, 3, Tudo, L(1, 0, 1, 0, 0),
                    L(0, 0, 0, 0, 0), false},
        DireitoCase{"ResourceInsertFollowsResourceWhenModuleAccessGranted", 3, 3, Tudo, L(0, 1, 1, 1, 1),
                    L(1, 1, 1, 0, 1), true},
        DireitoCase{"ResourceInsertRefusedByResource", 3, 3, Tudo, L(0, 0, 0, 0, 0), L(0, 0, 0, 1, 0), false},
        DireitoCase{"ResourceDeleteRestsOnModuleEdit", 3, 4, Tudo, L(1, 0, 1, 1, 0), L(0, 0, 0, 0, 0), false},
        DireitoCase{"ResourceViewRestsOnModuleView", 3, 1, Tudo, L(1, 0, 1, 1, 1), L(0, 0, 1, 1, 1), true},
        DireitoCase{"ResourceAccessFollowsResourceCA", 3, 5, Tudo, L(0), L(1, 0, 0, 0, 0), false},
        DireitoCase{"ResourceLevelDoesNotReadTheMenu", 3, 2, L(1), Tudo, Tudo, true},
        DireitoCase{"ResourceLevelWithoutMenuRow", 3, 2, Ausente, Tudo, Tudo, true},
        DireitoCase{"ResourceWithoutResourceRowRefuses", 3, 2, Tudo, Tudo, Ausente, false},
        DireitoCase{"ResourceWithoutModuleRowRefuses", 3, 2, Tudo, Ausente, Tudo, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A refusal names the right it lacks: the row and box the rule found
// missing, and granting that box alone (the rest as it was) grants the
// operation or moves the refusal on to another right.
struct FaltaCase {
    const char* name;
    int nivel;
    int operacao;
    DireitosLinha M, Mo, R;
    int nivelFalta;
    int operacaoFalta;
};

class DireitoFaltanteTabela : public ::testing::TestWithParam<FaltaCase> { };

TEST_P(DireitoFaltanteTabela, NamesTheRowAndBoxTheRuleMisses)
{
    const FaltaCase& c = GetParam();
    ASSERT_FALSE(fAvaliaPermissao(c.nivel, c.operacao, c.M, c.Mo, c.R));
    const DireitoFaltante f = fDireitoFaltante(c.nivel, c.operacao, c.M, c.Mo, c.R);
    EXPECT_EQ(f.nivel, c.nivelFalta);
    EXPECT_EQ(f.operacao, c.operacaoFalta);
    DireitosLinha M = c.M, Mo = c.Mo, R = c.R;
    DireitosLinha& linha = f.nivel == nivMenu ? M : f.nivel == nivModulo ? Mo : R;
    linha.presente = true;
    switch (f.operacao) {
    case opConsultar: linha.Consultar = 0; break;
    case opAlterar: linha.Alterar = 0; break;
    case opIncluir: linha.Incluir = 0; break;
    case opExcluir: linha.Excluir = 0; break;
    default: linha.CA = 0; break;
    }
    const bool concede = fAvaliaPermissao(c.nivel, c.operacao, M, Mo, R);
    if (!concede) {
        const DireitoFaltante depois = fDireitoFaltante(c.nivel, c.operacao, M, Mo, R);
        EXPECT_TRUE(depois.nivel != f.nivel || depois.operacao != f.operacao) << "the same right named again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, DireitoFaltanteTabela,
    ::testing::Values(
        FaltaCase{"MenuRefused", nivMenu, opConsultar, L(1), Tudo, Tudo, nivMenu, opAcesso},
        FaltaCase{"MenuMissing", nivMenu, 0, Ausente, Tudo, Tudo, nivMenu, opAcesso},
        FaltaCase{"ModuleUnderARefusedMenu", nivModulo, opConsultar, L(1), Tudo, Ausente, nivMenu, opAcesso},
        FaltaCase{"ModuleView", nivModulo, opConsultar, Tudo, L(0, 1, 0, 0, 0), Ausente, nivModulo, opConsultar},
        FaltaCase{"ModuleInsert", nivModulo, opIncluir, Tudo, L(0, 0, 0, 1, 0), Ausente, nivModulo, opIncluir},
        FaltaCase{"ModuleDelete", nivModulo, opExcluir, Tudo, L(0, 0, 0, 0, 1), Ausente, nivModulo, opExcluir},
        FaltaCase{"ModuleAccess", nivModulo, opAcesso, Tudo, L(1, 0, 0, 0, 0), Ausente, nivModulo, opAcesso},
        FaltaCase{"ModuleMissing", nivModulo, opAlterar, Tudo, Ausente, Ausente, nivModulo, opAlterar},
        FaltaCase{"ResourceOnAModuleWithoutEdit", nivRecurso, opIncluir, Tudo, L(1, 0, 1, 0, 0), Tudo, nivModulo,
                  opAlterar},
        FaltaCase{"ResourceOnAModuleWithoutView", nivRecurso, opConsultar, Tudo, L(1, 1, 0, 0, 0), Tudo, nivModulo,
                  opConsultar},
        FaltaCase{"ResourceAccessOnAModuleWithoutView", nivRecurso, opAcesso, Tudo, L(1, 1, 0, 0, 0), Tudo, nivModulo,
                  opConsultar},
        FaltaCase{"ResourceWithoutItsModuleRow", nivRecurso, opAlterar, Tudo, Ausente, Tudo, nivModulo, opAlterar},
        FaltaCase{"ResourceInsert", nivRecurso, opIncluir, Tudo, Tudo, L(0, 0, 0, 1, 0), nivRecurso, opIncluir},
        FaltaCase{"ResourceAccess", nivRecurso, opAcesso, Tudo, L(0), L(1, 0, 0, 0, 0), nivRecurso, opAcesso},
        FaltaCase{"ResourceMissing", nivRecurso, opExcluir, Tudo, Tudo, Ausente, nivRecurso, opExcluir},
        FaltaCase{"ResourceWhateverTheMenu", nivRecurso, opConsultar, Ausente, Tudo, L(0, 1, 0, 0, 0), nivRecurso,
                  opConsultar}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DireitoFaltante, TheBoxesAreTheEditorsCaptions)
{
    EXPECT_EQ(fCaixaDireito(opConsultar, false), QStringLiteral("Consultar"));
    EXPECT_EQ(fCaixaDireito(opAlterar, false), QStringLiteral("Alterar"));
    EXPECT_EQ(fCaixaDireito(opIncluir, false), QStringLiteral("Incluir"));
    EXPECT_EQ(fCaixaDireito(opExcluir, false), QStringLiteral("Excluir"));
    // A four-box row is reached by its view box.
    EXPECT_EQ(fCaixaDireito(opAcesso, false), QStringLiteral("Consultar"));
    // A group's or an action-only row's one box, whatever the operation
    // asked (the reception desk is edited, the release of an ASO included).
    for (const int op : {opConsultar, opAlterar, opIncluir, opExcluir, opAcesso})
        EXPECT_EQ(fCaixaDireito(op, true), QStringLiteral("Habilitar")) << op;
}

// The refusal names the row the rule found missing with its caption, and
// keeps the plain text for a key the reference tables do not name.
TEST(DireitoFaltante, TheRefusalNamesTheRowItsGroupAndItsBox)
{
    const NomesDireito mapas{QStringLiteral("Medicina e Segurança do Trabalho"), QStringLiteral("Mapeamentos de Riscos"),
                             QStringLiteral("Elaborar PPRA"), false, true};
    EXPECT_EQ(fMsgDireitoFaltante(mapas, {nivModulo, opIncluir}),
              fMsgSemDireito(mapas.menu, mapas.modulo, QStringLiteral("Incluir")));
    EXPECT_EQ(fMsgDireitoFaltante(mapas, {nivRecurso, opAlterar}),
              fMsgSemDireito(mapas.menu, mapas.recurso, QStringLiteral("Habilitar")));
    EXPECT_EQ(fMsgDireitoFaltante(mapas, {nivMenu, opAcesso}),
              fMsgSemDireito(mapas.menu, mapas.menu, QStringLiteral("Habilitar")));
    const NomesDireito recepcao{QStringLiteral("Atendimento"), QStringLiteral("Recepção"), {}, true, false};
    EXPECT_EQ(fMsgDireitoFaltante(recepcao, {nivModulo, opAlterar}),
              fMsgSemDireito(recepcao.menu, recepcao.modulo, QStringLiteral("Habilitar")));
    EXPECT_TRUE(fMsgDireitoFaltante(recepcao, {nivModulo, opAlterar}).contains(QStringLiteral("\"Habilitar\" de \"Recepção\"")));
    // No caption: the plain refusal.
    EXPECT_EQ(fMsgDireitoFaltante(NomesDireito{QStringLiteral("Atendimento")}, {nivModulo, opConsultar}),
              fMsgSemPermissao());
    EXPECT_EQ(fMsgDireitoFaltante(NomesDireito{}, {nivMenu, opAcesso}), fMsgSemPermissao());
}

// --- Calculated fields --------------------------------------------------------------------

struct CalcCase {
    const char* name;
    QString (*regra)(const QVariant&);
    QVariant valor;
    QString texto;
};

class CamposCalculados : public ::testing::TestWithParam<CalcCase> { };

TEST_P(CamposCalculados, MapTheStoredCode)
{
    const CalcCase& c = GetParam();
    EXPECT_EQ(c.regra(c.valor), c.texto);
}

INSTANTIATE_TEST_SUITE_P(
    Regras, CamposCalculados,
    ::testing::Values(
        CalcCase{"AttendanceAdmission", fTipoExameCalcAtendimento, 2, "Admissional"},
        CalcCase{"AttendanceReturnIsShort", fTipoExameCalcAtendimento, 4, "Ret. Trabalho"},
        CalcCase{"AttendanceComplementary", fTipoExameCalcAtendimento, 8, "Complementares"},
        CalcCase{"AttendanceUnknownKindIsEmpty", fTipoExameCalcAtendimento, 1, ""},
        CalcCase{"AttendanceNullIsEmpty", fTipoExameCalcAtendimento, QVariant(), ""},
        CalcCase{"ReferralReturnIsLong", fTipoExameCalcGuia, 4, "Retorno ao Trabalho"},
        CalcCase{"ReferralConsult", fTipoExameCalcGuia, 7, "Consulta Médica"},
        CalcCase{"ReferralEightIsNoKind", fTipoExameCalcGuia, 8, ""},
        CalcCase{"ReferralOpen", fStatusCalcGuia, 0, "Em Aberto"},
        CalcCase{"ReferralAnyOtherStatusConcluded", fStatusCalcGuia, 5, "Concluída"},
        CalcCase{"CatDeath", ftpCatCalc, 3, "Comunicação de Óbito"},
        CalcCase{"CatInitial", ftpCatCalc, 1, "Inicial"},
        CalcCase{"SexBoth", fDscSexo, QStringLiteral("5"), "Ambos"},
        CalcCase{"SexWomen", fDscSexo, QStringLiteral("3"), "Mulheres"},
        CalcCase{"SexAnyOtherMen", fDscSexo, QStringLiteral("1"), "Homens"},
        CalcCase{"SexNullMen", fDscSexo, QVariant(), "Homens"},
        CalcCase{"VersionAboveZero", fVersaoCalc, 2, "2"},
        CalcCase{"VersionZeroIsEmpty", fVersaoCalc, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
