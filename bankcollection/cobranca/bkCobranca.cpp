#include "bkCobranca.h"

#include "bkArquivo.h"
#include "bkBancos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Format.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <map>

namespace vemo::cobranca {

// --- Bank classes --------------------------------------------------------------------------

namespace {

std::map<QString, TbkClasseBanco>& registro()
{
    static std::map<QString, TbkClasseBanco> classes;
    return classes;
}

struct MensagensOperacao {
    const char* semClasse;
    const char* semOperacao;
};

const QHash<QString, MensagensOperacao>& mensagens()
{
    static const QHash<QString, MensagensOperacao> m = {
        {QStringLiteral("GetNomeBanco"),
         {"O banco %1 não está disponível", "O nome do banco %1 não está disponível"}},
        {QStringLiteral("CalcularDigitoNossoNumero"),
         {"Os boletos para o banco %1 não estão disponíveis",
          "O cálculo do dígito do nosso número para o banco %1 não está disponível"}},
        {QStringLiteral("GetCampoLivreCodigoBarra"),
         {"Os boletos para o banco %1 não estão disponíveis",
          "A geração de código de barras para títulos do banco %1 não está disponível"}},
        {QStringLiteral("GerarRemessa"),
         {"Processamento de arquivos remessa / retorno para o banco %1 não está disponível",
          "A geração de arquivo remessa para o banco %1 não está disponível"}},
        {QStringLiteral("LerRetorno"),
         {"Processamento de arquivos remessa / retorno para o banco %1 não está disponível",
          "O processamento de arquivo retorno do banco %1 não está disponível"}},
    };
    return m;
}

} // namespace

bool TbkClasseBanco::Publica(const QString& operacao) const
{
    if (operacao == QLatin1String("GetNomeBanco"))
        return bool(GetNomeBanco);
    if (operacao == QLatin1String("CalcularDigitoNossoNumero"))
        return bool(CalcularDigitoNossoNumero);
    if (operacao == QLatin1String("GetCampoLivreCodigoBarra"))
        return bool(GetCampoLivreCodigoBarra);
    if (operacao == QLatin1String("FormatarBoleto"))
        return bool(FormatarBoleto);
    if (operacao == QLatin1String("GerarRemessa"))
        return bool(GerarRemessa);
    if (operacao == QLatin1String("LerRetorno"))
        return bool(LerRetorno);
    return false;
}

void RegistraClasseBanco(const TbkClasseBanco& classe)
{
    registro()[classe.NomeClasse] = classe;
}

const TbkClasseBanco* fClasseBanco(const QString& nomeClasse)
{
    const auto it = registro().find(nomeClasse);
    return it == registro().end() ? nullptr : &it->second;
}

QStringList fClassesBancoRegistradas()
{
    QStringList nomes;
    for (const auto& [nome, classe] : registro())
        nomes << nome;
    return nomes;
}

std::function<bool(qint64 lido, qint64 armazenado)> fConfereNossoNumero(const QString& codigoBanco)
{
    const TbkClasseBanco* classe = fClasseBanco(QStringLiteral("TbkBanco") + fCodigoBanco3(codigoBanco));
    if (classe && classe->NossoNumeroConfere)
        return classe->NossoNumeroConfere;
    return [](qint64 lido, qint64 armazenado) { return lido == armazenado; };
}

QString fCodigoBanco3(const QString& codigo)
{
    return AjustarCampo(codigo, 3, false, QLatin1Char('0'));
}

const TbkClasseBanco& fBancoComOperacao(const QString& codigoBanco, const QString& operacao)
{
    const QString codigo = fCodigoBanco3(codigoBanco);
    const MensagensOperacao m = mensagens().value(operacao);
    const TbkClasseBanco* classe = fClasseBanco(QStringLiteral("TbkBanco") + codigo);
    if (!classe)
        throw Exception(QString::fromUtf8(m.semClasse).arg(codigo));
    if (!classe->Publica(operacao))
        throw Exception(QString::fromUtf8(m.semOperacao).arg(codigo));
    return *classe;
}

// --- Bank, title, list ------------------------------------------------------------------------

void TbkBanco::SetCodigo(const QString& codigo)
{
    const QString c = fCodigoBanco3(codigo);
    m_codigo = c == QLatin1String("000") ? QString() : c;
}

QString TbkBanco::Digito() const
{
    return m_codigo.isEmpty() ? QString() : DigitoModulo11(m_codigo, 9, false);
}

QString TbkBanco::Nome() const
{
    return fBancoComOperacao(m_codigo, QStringLiteral("GetNomeBanco")).GetNomeBanco();
}

TbkTitulo::TbkTitulo() : LocalPagamento(QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO")) {}

void TbkTitulo::Assign(const TbkTitulo& o)
{
    if (&o == this)
        return;
    OcorrenciaOriginal = o.OcorrenciaOriginal;
    DescricaoOcorrenciaOriginal = o.DescricaoOcorrenciaOriginal;
    TipoOcorrencia = o.TipoOcorrencia;
    MotivoRejeicaoComando = o.MotivoRejeicaoComando;
    DescricaoMotivoRejeicaoComando = o.DescricaoMotivoRejeicaoComando;
    Cedente = o.Cedente;
    Sacado = o.Sacado;
    SacadorAvalista = o.SacadorAvalista;
    LocalPagamento = o.LocalPagamento;
    SeuNumero = o.SeuNumero;
    RegistroBanco = o.RegistroBanco;
    NossoNumero = o.NossoNumero;
    NumeroDocumento = o.NumeroDocumento;
    Carteira = o.Carteira;
    CarteiraVariacao = o.CarteiraVariacao;
    NumeroConvenio = o.NumeroConvenio;
    ConvenioLider = o.ConvenioLider;
    Cod_Compensacao = o.Cod_Compensacao;
    ValorLancamento = o.ValorLancamento;
    ValorPago = o.ValorPago;
    ValorCreditado = o.ValorCreditado;
    TipoLancamento = o.TipoLancamento;
    AceiteDocumento = o.AceiteDocumento;
    EspecieDocumento = o.EspecieDocumento;
    DataProcessamento = o.DataProcessamento;
    DataDocumento = o.DataDocumento;
    DataRecebimento = o.DataRecebimento;
    DataVencimento = o.DataVencimento;
    DataOcorrencia = o.DataOcorrencia;
    DataCredito = o.DataCredito;
    DataAbatimento = o.DataAbatimento;
    DataDesconto = o.DataDesconto;
    DataMoraJuros = o.DataMoraJuros;
    DataProtesto = o.DataProtesto;
    DataBaixa = o.DataBaixa;
    ValorDocumento = o.ValorDocumento;
    ValorDespesaCobranca = o.ValorDespesaCobranca;
    ValorAbatimento = o.ValorAbatimento;
    ValorDesconto = o.ValorDesconto;
    ValorMoraJuros = o.ValorMoraJuros;
    ValorMulta = o.ValorMulta;
    ValorIOF = o.ValorIOF;
    ValorOutrasDespesas = o.ValorOutrasDespesas;
    ValorOutrosCreditos = o.ValorOutrosCreditos;
    DiasParaProtesto = o.DiasParaProtesto;
    UniValorAbatimento = o.UniValorAbatimento;
    UniValorDesconto = o.UniValorDesconto;
    UniValorMoraJuros = o.UniValorMoraJuros;
    UniValorMulta = o.UniValorMulta;
    Instrucoes = o.Instrucoes;
    Itens = o.Itens;
    Mensagem = o.Mensagem;
    Logo = o.Logo;
    InstrucaoCodificada01 = o.InstrucaoCodificada01;
    InstrucaoCodificada02 = o.InstrucaoCodificada02;
    EmissaoBoleto = o.EmissaoBoleto;
    TamanhoNossoNumero = o.TamanhoNossoNumero;
    Comando = o.Comando;
    // A copy in a list is a whole title: the remittance writers read these.
    CodigoLiquidacao = o.CodigoLiquidacao;
    Convenio = o.Convenio;
}

void TbkTitulo::GetDataSetData()
{
    if (!DataSet)
        throw Exception(QStringLiteral("A propriedade DataSet deve ser preenchida para poder executar este procedimento."));
    if (!DataSet->Active())
        DataSet->Open();
    if (DataSet->IsEmpty())
        throw Exception(QStringLiteral(
            "O DataSet deve conter pelo menos um registro para poder executar este procedimento."));

    const auto campo = [this](const QString& nome) -> Field* {
        return nome.trimmed().isEmpty() ? nullptr : DataSet->FieldByName(nome.trimmed());
    };
    if (Field* f = campo(Campos.cDataVencimento))
        DataVencimento = f->AsDate();
    if (Field* f = campo(Campos.cDataDocumento))
        DataDocumento = f->AsDate();
    if (Field* f = campo(Campos.cNumeroDocumento))
        NumeroDocumento = f->AsString();
    if (Field* f = campo(Campos.cAceiteDocumento))
        AceiteDocumento = f->AsString() == QLatin1String("S") ? adSim : adNao;
    if (Field* f = campo(Campos.cValorDocumento))
        ValorDocumento = f->AsCurrency();
    if (Field* f = campo(Campos.cSacadoNome))
        Sacado.Nome = f->AsString();
    if (Field* f = campo(Campos.cTipoInscricao)) {
        const int tipo = f->AsInteger();
        Sacado.TipoInscricao = tipo >= tiPessoaFisica && tipo <= tiOutro ? TTipoInscricao(tipo) : tiOutro;
    }
    if (Field* f = campo(Campos.cSacadoNumeroCPFCGC))
        Sacado.NumeroCPFCGC = f->AsString();
    if (Field* f = campo(Campos.cSacadoEnderecoRua))
        Sacado.Endereco.Rua = f->AsString();
    if (Field* f = campo(Campos.cSacadoEnderecoNumero))
        Sacado.Endereco.Numero = f->AsString();
    if (Field* f = campo(Campos.cSacadoEnderecoComplemento))
        Sacado.Endereco.Complemento = f->AsString();
    // The postal code keeps its digits: "12345-678" is 12345678.
    if (Field* f = campo(Campos.cSacadoEnderecoCEP))
        Sacado.Endereco.CEP = SomenteDigitos(f->AsString());
    if (Field* f = campo(Campos.cSacadoEnderecoBairro))
        Sacado.Endereco.Bairro = f->AsString();
    if (Field* f = campo(Campos.cSacadoEnderecoCidade))
        Sacado.Endereco.Cidade = f->AsString();
    if (Field* f = campo(Campos.cSacadoEnderecoEstado))
        Sacado.Endereco.Estado = f->AsString();
    if (Field* f = campo(Campos.cNossoNumero))
        NossoNumero = f->AsString();
}

QString TbkTitulo::DigitoNossoNumero() const
{
    return fBancoComOperacao(Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("CalcularDigitoNossoNumero"))
        .CalcularDigitoNossoNumero(*this);
}

int TbkTituloList::Add(const TbkTitulo& titulo)
{
    auto copia = std::make_unique<TbkTitulo>();
    copia->Assign(titulo);
    m_itens.push_back(std::move(copia));
    return int(m_itens.size()) - 1;
}

void TbkTituloList::Insert(int index, TbkTitulo* titulo)
{
    m_itens.insert(m_itens.begin() + qBound(0, index, Count()), std::unique_ptr<TbkTitulo>(titulo));
}

int TbkTituloList::Remove(TbkTitulo* titulo)
{
    const int i = IndexOf(titulo);
    if (i >= 0)
        m_itens.erase(m_itens.begin() + i);
    return i;
}

int TbkTituloList::IndexOf(const TbkTitulo* titulo) const
{
    for (size_t i = 0; i < m_itens.size(); ++i) {
        if (m_itens[i].get() == titulo)
            return int(i);
    }
    return -1;
}

QString fIdentificacaoTitulo(const TbkTitulo& t)
{
    QStringList partes;
    const auto parte = [&partes](const char* rotulo, const QString& numero) {
        if (!numero.trimmed().isEmpty())
            partes << QString::fromUtf8(rotulo) + numero.trimmed();
    };
    parte("Seu número: ", t.SeuNumero);
    parte("Nosso número: ", t.NossoNumero);
    parte("Documento: ", t.NumeroDocumento);
    return partes.isEmpty() ? QStringLiteral("(sem número)")
                            : QLatin1Char('(') + partes.join(QStringLiteral(" / ")) + QLatin1Char(')');
}

// --- Barcode -----------------------------------------------------------------------------------

namespace {

const QDate kBaseFatorVencimento(1997, 10, 7);

} // namespace

void pConfereVencimento(const TbkTitulo& t)
{
    if (t.DataVencimento.isValid() && t.DataVencimento < kBaseFatorVencimento)
        throw Exception(QStringLiteral("O vencimento %1 do título %2 é anterior a 07/10/1997, a data mais antiga que "
                                       "a cobrança bancária aceita. Corrija o vencimento do título.")
                            .arg(dateToStr(t.DataVencimento), fIdentificacaoTitulo(t)));
}

QString FatorVencimento(const QDate& data)
{
    if (!data.isValid())
        return QStringLiteral("0");
    qint64 dias = kBaseFatorVencimento.daysTo(data);
    // From 22/02/2025 the factor starts again at 1000 every 9000 days.
    if (dias >= 10000)
        dias = (dias - 1000) % 9000 + 1000;
    return QString::number(dias);
}

Currency fValorMaximoCodigoBarras()
{
    return Currency::fromRaw(Q_INT64_C(9999999999) * 100);
}

TbkCobCodBar TbkTitulo::CodigoBarra() const
{
    const QString banco = fCodigoBanco3(Cedente.ContaBancaria.Banco.Codigo());
    const TbkClasseBanco& classe = fBancoComOperacao(banco, QStringLiteral("GetCampoLivreCodigoBarra"));
    const Currency valor = ValorDocumento.rounded(2);
    pConfereVencimento(*this);
    if (valor < Currency())
        throw Exception(QStringLiteral("O valor do título %1 é negativo (R$ %2). Corrija o valor do título.")
                            .arg(fIdentificacaoTitulo(*this), formatFloat(QStringLiteral("#,##0.00"), valor)));
    if (valor > fValorMaximoCodigoBarras())
        throw Exception(QStringLiteral("O valor do título (R$ %1) passa do maior valor que um boleto pode cobrar "
                                       "(R$ 99.999.999,99). Divida o valor em títulos menores.")
                            .arg(formatFloat(QStringLiteral("#,##0.00"), valor)));
    const QString fator = AjustarCampo(FatorVencimento(DataVencimento), 4, false, QLatin1Char('0'));
    const QString centavos = QStringLiteral("%1").arg(valor.raw() / 100, 10, 10, QLatin1Char('0'));
    const QString livre = classe.GetCampoLivreCodigoBarra(*this);
    const QString semDigito = banco + QLatin1Char('9') + fator + centavos + livre;
    QString digito = DigitoModulo11(semDigito, 9, false);
    if (digito == QLatin1String("0"))
        digito = QStringLiteral("1");
    TbkCobCodBar cb;
    cb.Codigo = banco + QLatin1Char('9') + digito + fator + centavos + livre;
    return cb;
}

QString TbkCobCodBar::LinhaDigitavel() const
{
    const auto pos = [this](int de, int ate) { return Codigo.mid(de - 1, ate - de + 1); };
    const auto campo = [](const QString& numero, int corte) {
        const QString c = numero + DigitoModulo10(numero);
        return c.left(corte) + QLatin1Char('.') + c.mid(corte);
    };
    return campo(pos(1, 4) + pos(20, 24), 5) + QLatin1Char(' ') + campo(pos(25, 34), 5) + QLatin1Char(' ')
        + campo(pos(35, 44), 5) + QLatin1Char(' ') + pos(5, 5) + QLatin1Char(' ') + pos(6, 19);
}

QString TbkCobCodBar::GerarPadraoBarras() const
{
    static const char* const padroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                            "10100", "01100", "00011", "10010", "01010"};
    QList<const char*> digitos;
    for (QChar c : Codigo) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("Erro");
        digitos << padroes[c.unicode() - '0'];
    }
    if (digitos.size() % 2 == 1)
        digitos.prepend(padroes[0]);
    QString r = QStringLiteral("0000");
    r.reserve(4 + digitos.size() * 5 + 3);
    for (qsizetype i = 0; i + 1 < digitos.size(); i += 2) {
        for (int e = 0; e < 5; ++e) {
            r += QLatin1Char(digitos[i][e]);
            r += QLatin1Char(digitos[i + 1][e]);
        }
    }
    return r + QStringLiteral("100");
}

// --- Files -------------------------------------------------------------------------------------

namespace {

void gravaRemessa(const QString& caminho, const QStringList& linhas, TLayoutArquivo layout)
{
    const int tamanho = layout == laCNAB240 ? 240 : layout == laCNAB400 ? 400 : 0;
    if (tamanho > 0) {
        for (int i = 0; i < linhas.size(); ++i) {
            if (linhas[i].size() != tamanho)
                throw Exception(QStringLiteral("A linha %1 do arquivo remessa tem %2 caracteres, mas o layout %3 "
                                               "exige %4. O arquivo não foi gravado; informe o suporte do Vemo® q5.")
                                    .arg(i + 1)
                                    .arg(linhas[i].size())
                                    .arg(layout == laCNAB240 ? QStringLiteral("CNAB240") : QStringLiteral("CNAB400"))
                                    .arg(tamanho));
        }
    }
    // Written in parts of 4,096 lines (1.6 MB of CNAB400): a remittance of
    // 100,000 titles never sits in memory a second time as one 40 MB block.
    QSaveFile arquivo(caminho);
    bool gravado = arquivo.open(QIODevice::WriteOnly);
    for (qsizetype i = 0; gravado && i < linhas.size(); i += 4096)
        gravado = arquivo.write(fBytesArquivo(linhas.mid(i, 4096))) >= 0;
    if (!gravado || !arquivo.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2. Verifique a pasta e o espaço em disco.")
                            .arg(caminho, arquivo.errorString()));
}

const QString kNaoRetorno = QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");

// The lines of a return file, each read no further than its layout allows:
// the first no longer than the longest layout (CNAB400), the others no longer
// than the first, when that is one of a layout. A longer line stops the
// reading at once, whatever the file's size.
QStringList linhasRetorno(QFile& arquivo, const QString& nome, TLayoutArquivo& layout)
{
    TLeitorLinhas leitor(arquivo);
    QStringList linhas;
    QString linha;
    qsizetype maximo = 400;
    for (;;) {
        const TLeitorLinhas::Leitura lida = leitor.Proxima(linha, maximo);
        if (lida == TLeitorLinhas::Leitura::Fim)
            return linhas;
        if (lida == TLeitorLinhas::Leitura::Longa) {
            if (linhas.isEmpty()) {
                layout = laOutro;
                throw Exception(nome + kNaoRetorno);
            }
            throw Exception(QStringLiteral("A linha %1 do arquivo retorno %2 tem mais de %3 caracteres, o tamanho das "
                                           "linhas do layout %4. O arquivo não foi lido; confira se é o arquivo "
                                           "retorno do banco.")
                                .arg(leitor.NumeroLinha())
                                .arg(nome)
                                .arg(maximo)
                                .arg(maximo == 240 ? QStringLiteral("CNAB240") : QStringLiteral("CNAB400")));
        }
        if (linhas.isEmpty() && linha.size() == 240)
            maximo = 240;
        linhas << linha;
    }
}

} // namespace

bool TbkCobranca::GerarRemessa()
{
    if (Titulos.Count() == 0)
        throw Exception(QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste)
        TipoMovimento = tmRemessa;
    QStringList remessa;
    const TbkClasseBanco& classe =
        fBancoComOperacao(Titulos[0].Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("GerarRemessa"));
    const bool gravar = classe.GerarRemessa(*this, remessa);
    if (gravar)
        gravaRemessa(NomeArquivo, remessa, LayoutArquivo);
    return gravar;
}

bool TbkCobranca::LerRetorno()
{
    Titulos.Clear();
    QFile arquivo(NomeArquivo);
    if (NomeArquivo.isEmpty() || !arquivo.exists())
        throw Exception(QStringLiteral("O arquivo %1 não foi localizado").arg(NomeArquivo));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(NomeArquivo, arquivo.errorString()));
    const QStringList linhas = linhasRetorno(arquivo, NomeArquivo, LayoutArquivo);
    if (linhas.size() < 3)
        return false;

    const QString& primeira = linhas.first();
    QString banco;
    if (primeira.size() == 240) {
        LayoutArquivo = laCNAB240;
        if (primeira.mid(142, 1) != QLatin1String("2"))
            throw Exception(NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
        banco = primeira.left(3);
    } else if (primeira.size() == 400) {
        LayoutArquivo = laCNAB400;
        if (RemoverAcentos(primeira.left(19)) != QLatin1String("02RETORNO01COBRANCA"))
            throw Exception(NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
        banco = primeira.mid(76, 3);
        if (banco == QLatin1String("000") && primeira.mid(79, 9) == QLatin1String("REDFACTOR"))
            banco = QStringLiteral("291");
    } else {
        LayoutArquivo = laOutro;
        throw Exception(NomeArquivo + kNaoRetorno);
    }
    TipoMovimento = tmRetorno;
    const TbkClasseBanco& classe = fBancoComOperacao(banco, QStringLiteral("LerRetorno"));
    return classe.LerRetorno(*this, linhas);
}

// --- Report ------------------------------------------------------------------------------------

QString fTextoOcorrencia(TTipoOcorrencia tipo)
{
    static const QHash<int, const char*> textos = {
        {toRemessaRegistrar, "Registrar o título no banco"},
        {toRemessaBaixar, "Baixar o título no banco"},
        {toRemessaDebitarEmConta, "Debitar em conta"},
        {toRemessaConcederAbatimento, "Conceder abatimento"},
        {toRemessaCancelarAbatimento, "Cancelar abatimento"},
        {toRemessaConcederDesconto, "Conceder desconto"},
        {toRemessaCancelarDesconto, "Cancelar desconto"},
        {toRemessaAlterarVencimento, "Alterar vencimento"},
        {toRemessaProtestar, "Protestar o título"},
        {toRemessaCancelarInstrucaoProtesto, "Cancelar instrução de protesto"},
        {toRemessaDispensarJuros, "Dispensar juros"},
        {toRemessaAlterarNomeEnderecoSacado, "Alterar nome e endereço do sacado"},
        {toRemessaOutrasOcorrencias, "Outras ocorrências de remessa"},
        {toRetornoRegistroConfirmado, "Registro do título foi confirmado"},
        {toRetornoRegistroRecusado, "Registro do título foi recusado"},
        {toRetornoComandoRecusado, "Comando recusado"},
        {toRetornoLiquidado, "O título foi liquidado"},
        {toRetornoBaixado, "O título foi baixado"},
        {toRetornoRecebimentoInstrucaoBaixar, "Recebimento de instrução para baixar título"},
        {toRetornoBaixaOuLiquidacaoEstornada, "Baixa / liquidação estornada"},
        {toRetornoTituloEmSer, "Título em ser"},
        {toRetornoRecebimentoInstrucaoConcederAbatimento, "Recebimento de instrução para conceder abatimento"},
        {toRetornoAbatimentoConcedido, "Abatimento concedido"},
        {toRetornoRecebimentoInstrucaoCancelarAbatimento, "Recebimento de instrução para cancelar abatimento"},
        {toRetornoAbatimentoCancelado, "Abatimento cancelado"},
        {toRetornoRecebimentoInstrucaoConcederDesconto, "Recebimento de instrução para conceder desconto"},
        {toRetornoDescontoConcedido, "Desconto concedido"},
        {toRetornoRecebimentoInstrucaoCancelarDesconto, "Recebimento de instrução para cancelar desconto"},
        {toRetornoDescontoCancelado, "Desconto cancelado"},
        {toRetornoRecebimentoInstrucaoAlterarDados, "Recebimento de instrução para alterar dados"},
        {toRetornoDadosAlterados, "Dados alterados"},
        {toRetornoRecebimentoInstrucaoAlterarVencimento, "Recebimento de instrução para alterar vencimento"},
        {toRetornoVencimentoAlterado, "Vencimento alterado"},
        {toRetornoRecebimentoInstrucaoProtestar, "Recebimento de instrução para protestar título"},
        {toRetornoProtestado, "Título protestado"},
        {toRetornoRecebimentoInstrucaoSustarProtesto, "Recebimento de instrução para sustar protesto"},
        {toRetornoProtestoSustado, "Protesto sustado"},
        {toRetornoDebitoEmConta, "Debitado em conta"},
        {toRetornoRecebimentoInstrucaoAlterarNomeSacado, "Recebimento de instrução para alterar nome do sacado"},
        {toRetornoNomeSacadoAlterado, "Nome do sacado alterado"},
        {toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, "Recebimento instrução para alterar endereço do sacado"},
        {toRetornoEnderecoSacadoAlterado, "Endereço do sacado alterado"},
        {toRetornoEncaminhadoACartorio, "Título encaminhado para cartório"},
        {toRetornoRetiradoDeCartorio, "Título retirado do cartório"},
        {toRetornoRecebimentoInstrucaoDispensarJuros, "Recebimento de instrucão para dispensar juros"},
        {toRetornoJurosDispensados, "Juros dispensados"},
        {toRetornoManutencaoTituloVencido, "Manutenção de título vencido"},
        {toRetornoRecebimentoInstrucaoAlterarTipoCobranca, "Recebimento de instrução para alterar tipo de cobrança"},
        {toRetornoTipoCobrancaAlterado, "Tipo de cobrança alterado"},
        {toRetornoDespesasProtesto, "Despesas com protesto"},
        {toRetornoDespesasSustacaoProtesto, "Despesas com sustação de protesto"},
        {toRetornoProtestoOuSustacaoEstornado, "Protesto ou sustação estornado"},
        {toRetornoDebitoTarifas, "Débito de tarifas"},
        {toRetornoOutrasOcorrencias, "Outra ocorrência de retorno"},
    };
    const char* texto = textos.value(int(tipo), "Outra ocorrência não identificada");
    return QString::fromUtf8(texto);
}

namespace {

QString valor(Currency v)
{
    return formatFloat(QStringLiteral("#,##0.00"), v);
}

QString linhaPessoa(const TbkPessoa& p, const QString& nome)
{
    switch (p.TipoInscricao) {
    case tiPessoaFisica:
        return QStringLiteral(" Nome / CPF      : ") + nome + QStringLiteral(" / ")
            + FormatarMascara(QStringLiteral("!000.000.000-00;0; "), p.NumeroCPFCGC);
    case tiPessoaJuridica:
        return QStringLiteral(" Nome / CNPJ     : ") + nome + QStringLiteral(" / ")
            + FormatarMascara(QStringLiteral("!##\\.###\\.###\\/####\\-##;0; "), p.NumeroCPFCGC);
    default:
        return QStringLiteral(" Nome / Inscrição: ") + nome + QStringLiteral(" / ") + p.NumeroCPFCGC;
    }
}

void linhasEnderecoBanco(QStringList& r, const TbkPessoa& p, bool comEndereco)
{
    const TbkEndereco& e = p.Endereco;
    if (comEndereco
        && !(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado.Texto() + e.CEP.Texto()).trimmed().isEmpty())
        r << QStringLiteral(" Endereço        : ") + e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento
                + QStringLiteral(" - ") + e.Bairro + QStringLiteral(" - ") + e.Cidade + QStringLiteral(" - ")
                + e.Estado.Texto() + QStringLiteral(" - ") + FormatarMascara(QStringLiteral("00000-000;0; "), e.CEP);
    const TbkContaBancaria& c = p.ContaBancaria;
    if (!c.Banco.Codigo().trimmed().isEmpty())
        r << QStringLiteral(" Banco/Ag./Conta : ") + c.Banco.Codigo() + QLatin1Char('-') + c.Banco.Digito()
                + QStringLiteral(" - ") + c.Banco.Nome() + QStringLiteral(" / ") + c.CodigoAgencia.trimmed()
                + QStringLiteral(" / ") + c.NumeroConta.trimmed() + QLatin1Char('-') + c.DigitoConta.trimmed();
}

void bloco(QStringList& r, const QString& titulo, const QStringList& linhas)
{
    if (linhas.join(QString()).trimmed().isEmpty())
        return;
    r << titulo;
    r << linhas;
}

} // namespace

QStringList TbkCobranca::Relatorio() const
{
    static const QString iguais(80, QLatin1Char('='));
    static const QString tracos(80, QLatin1Char('-'));
    const QString layouts[] = {QStringLiteral("CNAB240"), QStringLiteral("CNAB400"), QStringLiteral("Outro")};
    const QString movimentos[] = {QStringLiteral("Remessa"), QStringLiteral("Retorno"), QStringLiteral("Remessa - Teste"),
                                  QStringLiteral("Retorno - Teste"), QStringLiteral("Outro")};
    QStringList r;
    r << iguais << QString() << QStringLiteral("Nome do arquivo  : ") + NomeArquivo
      << QStringLiteral("Número do arquivo: ") + QString::number(NumeroArquivo)
      << QStringLiteral("Data do arquivo  : ") + dateTimeToStr(DataArquivo)
      << QStringLiteral("Layout do arquivo: ") + layouts[qMin<int>(LayoutArquivo, 2)]
      << QStringLiteral("Tipo de movimento: ") + movimentos[qMin<int>(TipoMovimento, 4)] << QString() << iguais;

    for (int i = 0; i < Titulos.Count(); ++i) {
        const TbkTitulo& t = Titulos[i];
        r << QString() << QStringLiteral("Tipo ocorrência  : ") + fTextoOcorrencia(t.TipoOcorrencia);
        const auto texto = [&r](const char* rotulo, const QString& v) {
            if (!v.trimmed().isEmpty())
                r << QString::fromUtf8(rotulo) + v;
        };
        const auto data = [&r](const char* rotulo, const QDate& d) {
            if (d.isValid())
                r << QString::fromUtf8(rotulo) + dateToStr(d);
        };
        const auto positivo = [&r](const char* rotulo, Currency v) {
            if (v > Currency())
                r << QString::fromUtf8(rotulo) + valor(v);
        };
        texto("Motivo rejeição  : ", t.MotivoRejeicaoComando);
        texto("Seu número       : ", t.SeuNumero);
        if (!t.NossoNumero.trimmed().isEmpty())
            r << QStringLiteral("Nosso número     : ") + t.NossoNumero + QLatin1Char('-') + t.DigitoNossoNumero();
        texto("Carteira         : ", t.Carteira);
        texto("Número documento : ", t.NumeroDocumento);
        data("Data documento   : ", t.DataDocumento);
        data("Data vencimento  : ", t.DataVencimento);
        data("Data recebimento : ", t.DataRecebimento);
        data("Data ocorrência  : ", t.DataOcorrencia);
        data("Data crédito     : ", t.DataCredito);
        r << QStringLiteral("Valor documento  : ") + valor(t.ValorDocumento);
        positivo("Despesa cobrança : ", t.ValorDespesaCobranca);
        data("Abatimento até   : ", t.DataAbatimento);
        positivo("Valor abatimento : ", t.ValorAbatimento);
        if (t.ValorDesconto > Currency()) {
            if (t.DataDesconto.isValid())
                r << QStringLiteral("Desconto até     : ") + dateToStr(t.DataDesconto)
                  << QStringLiteral("Vr. desconto/dia : ") + valor(t.ValorDesconto);
            else
                r << QStringLiteral("Valor desconto   : ") + valor(t.ValorDesconto);
        }
        if (t.ValorMoraJuros > Currency()) {
            if (t.DataMoraJuros.isValid())
                r << QStringLiteral("Juros a partir de: ") + dateToStr(t.DataMoraJuros)
                  << QStringLiteral("Valor juros/dia  : ") + valor(t.ValorMoraJuros);
            else
                r << QStringLiteral("Valor mora/juros : ") + valor(t.ValorMoraJuros);
        }
        positivo("Outros acréscimos: ", t.ValorOutrosCreditos);
        positivo("Valor IOF        : ", t.ValorIOF);
        if (t.DataCredito.isValid())
            r << QStringLiteral("Valor do crédito : ")
                    + valor(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento - t.ValorDesconto
                            + t.ValorMoraJuros + t.ValorOutrosCreditos - t.ValorOutrasDespesas);
        data("Protestar em     : ", t.DataProtesto);
        data("Baixar em        : ", t.DataBaixa);

        r << QStringLiteral("CEDENTE") << linhaPessoa(t.Cedente, t.Cedente.Nome);
        linhasEnderecoBanco(r, t.Cedente, true);
        if (!(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente).trimmed().isEmpty())
            r << QStringLiteral(" Código cedente  : ") + t.Cedente.CodigoCedente.trimmed() + QLatin1Char('-')
                    + t.Cedente.DigitoCodigoCedente.trimmed();
        r << QStringLiteral("SACADOR AVALISTA") << linhaPessoa(t.SacadorAvalista, t.SacadorAvalista.NomeSacador);
        r << QStringLiteral("SACADO") << linhaPessoa(t.Sacado, t.Sacado.Nome);
        linhasEnderecoBanco(r, t.Sacado, true);
        bloco(r, QStringLiteral("<INSTRUÇÕES>     :"), t.Instrucoes);
        bloco(r, QStringLiteral("<ITENS>     :"), t.Itens);
        bloco(r, QStringLiteral("<MENSAGEM>     :"), t.Mensagem);
        r << QString() << tracos;
    }
    return r;
}

} // namespace vemo::cobranca
