// Peer of the save-file interop test: reads and writes player.dat with the stock binary formatter.
//   SaveInterop.exe dump SAVE OUT         reads SAVE, writes its fields to OUT
//   SaveInterop.exe write RICH NEW OUT    writes a full record to RICH and a fresh one to NEW,
//                                         and the fields of both (rich first) to OUT
//   SaveInterop.exe bench ROUNDS          times ROUNDS in-memory save-and-load round trips of the
//                                         full record of bench/save_bench.cpp; prints microseconds
// Compiled as Pawzolla.exe so that the recorded library name matches the game's.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class PlayerData {
    [Serializable]
    public class ChestRoomProgress {
        public int seed;
        public List<int> unlocked = new List<int>();
    }

    public Dictionary<string, float> Values = new Dictionary<string, float>();
    public Dictionary<string, PlayerObjective> Objectives = new Dictionary<string, PlayerObjective>();
    public bool UnlockedObjectiveFeature;
    public string Version = "1.4.0.00";
    public int FrontEndDisplays;
    public int Currency;
    public int Keys;
    public int NextKeyLevel = -1;
    public float ProgressFill;
    public int Level;
    public bool[] Options = { true, true, true };
    public int[] EquippedCustomization = new int[3];
    public bool UnlockedCustomizationFeature;
    public List<int>[] UnlockedCustomization = { new List<int> { 0 }, new List<int> { 0 }, new List<int> { 0 } };
    public int OnboardingObjectiveIndex;
    public string LastObjectiveID;
    public bool RatedGame;
    public bool Initialized;
    public ChestRoomProgress ChestProgress;
    public int DailyRewardsCollected;
    public long LastDayStamp;
    public int RewardVideoCount;
    public int RewardVideoGiftClaimed;
}

[Serializable]
public class PlayerObjective {
    public string ObjectiveID;
    public int CompletionCount;
    public float[] Values;
    public int ActiveSlot;
    public long CooldownExpiry;
    [NonSerialized] public object m_Objective;
}

static class SaveInterop {
    static int Main(string[] args) {
        if (args.Length == 3 && args[0] == "dump") {
            PlayerData p;
            using (var f = File.OpenRead(args[1])) p = (PlayerData)new BinaryFormatter().Deserialize(f);
            File.WriteAllText(args[2], Dump(p), new UTF8Encoding(false));
            return 0;
        }
        if (args.Length == 4 && args[0] == "write") {
            PlayerData rich = Rich(), fresh = new PlayerData();
            Write(args[1], rich);
            Write(args[2], fresh);
            File.WriteAllText(args[3], Dump(rich) + Dump(fresh), new UTF8Encoding(false));
            return 0;
        }
        if (args.Length == 2 && args[0] == "bench")
            return Bench(int.Parse(args[1], CultureInfo.InvariantCulture));
        Console.Error.WriteLine("usage: dump SAVE OUT | write RICH NEW OUT | bench ROUNDS");
        return 2;
    }

    static void Write(string path, PlayerData p) {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, p);
    }

    // The record of the save benchmark: 8 values, 30 objectives, 120 items per tab, a chest room.
    static PlayerData Full() {
        var p = new PlayerData();
        for (int i = 0; i < 8; i++) p.Values["value" + i] = i * 0.5f;
        for (int i = 0; i < 30; i++) {
            var values = new float[1 + i % 3];
            for (int k = 0; k < values.Length; k++) values[k] = 1.5f;
            string id = "Objective" + i;
            p.Objectives.Add(id, new PlayerObjective {
                ObjectiveID = id, CompletionCount = i, Values = values, ActiveSlot = i < 3 ? i : -1,
                CooldownExpiry = 638000000000000000L + i
            });
        }
        foreach (var list in p.UnlockedCustomization)
            for (int id = 1; id < 120; id++) list.Add(id);
        p.ChestProgress = new PlayerData.ChestRoomProgress { seed = 1234 };
        for (int i = 0; i < 9; i++) p.ChestProgress.unlocked.Add(i);
        p.LastObjectiveID = "Objective29";
        p.Currency = 987654;
        p.Level = 250;
        return p;
    }

    // Best of five batches, so a collection or the JIT warming up does not count.
    static int Bench(int rounds) {
        PlayerData p = Full();
        var formatter = new BinaryFormatter();
        double best = double.MaxValue;
        long bytes = 0;
        for (int batch = 0; batch < 6; batch++) {
            var watch = System.Diagnostics.Stopwatch.StartNew();
            for (int i = 0; i < rounds; i++) {
                var stream = new MemoryStream();
                formatter.Serialize(stream, p);
                bytes = stream.Length;
                stream.Position = 0;
                formatter.Deserialize(stream);
            }
            double us = watch.Elapsed.TotalMilliseconds * 1000.0 / rounds;
            if (batch > 0 && us < best) best = us;
        }
        Console.WriteLine(string.Format(CultureInfo.InvariantCulture, "{0:F1} us per save and load ({1} bytes)", best, bytes));
        return 0;
    }

    static PlayerData Rich() {
        var p = new PlayerData();
        p.Values["coins.bonus"] = 2.5f;
        p.Values["Ünïcödé ✓"] = -0.0f;
        p.Values["tiny"] = 1e-30f;
        string[] ids = { "BeatLevels", "ScoreFlipShot", "BreakObjects" };
        for (int i = 0; i < ids.Length; i++) {
            var values = new float[i];
            for (int k = 0; k < i; k++) values[k] = 0.5f + k;
            p.Objectives[ids[i]] = new PlayerObjective {
                ObjectiveID = ids[i], CompletionCount = i * 3, Values = values, ActiveSlot = i - 1,
                CooldownExpiry = 638000000000000000L + i
            };
        }
        p.UnlockedObjectiveFeature = true;
        p.FrontEndDisplays = 17;
        p.Currency = 123456;
        p.Keys = 2;
        p.NextKeyLevel = 9;
        p.ProgressFill = 0.75f;
        p.Level = 42;
        p.Options = new[] { false, true, false };
        p.EquippedCustomization = new[] { 3, 1, 2 };
        p.UnlockedCustomizationFeature = true;
        // A list whose capacity exceeds its size, as after a removal.
        var cats = new List<int> { 0, 3, 7, 5 };
        cats.RemoveAt(3);
        p.UnlockedCustomization = new[] { cats, new List<int> { 0, 1 }, new List<int>() };
        p.OnboardingObjectiveIndex = 3;
        p.LastObjectiveID = "ScoreFlipShot";
        p.RatedGame = true;
        p.Initialized = true;
        p.ChestProgress = new PlayerData.ChestRoomProgress { seed = -77, unlocked = new List<int> { 4, 0, 8 } };
        p.DailyRewardsCollected = 5;
        p.LastDayStamp = 638400000000000000L;
        p.RewardVideoCount = 11;
        p.RewardVideoGiftClaimed = 2;
        return p;
    }

    // One line per field; floats as their bit patterns so both sides agree exactly.
    static string Dump(PlayerData p) {
        var s = new StringBuilder();
        Action<string, object> line = (k, v) => s.Append(k).Append('=').Append(v).Append('\n');
        line("Values.Count", p.Values.Count);
        foreach (var kv in p.Values) line("Values[" + kv.Key + "]", Bits(kv.Value));
        line("Objectives.Count", p.Objectives.Count);
        foreach (var kv in p.Objectives) {
            string k = "Objectives[" + kv.Key + "].";
            line(k + "ObjectiveID", Str(kv.Value.ObjectiveID));
            line(k + "CompletionCount", Int(kv.Value.CompletionCount));
            line(k + "Values", Join(kv.Value.Values ?? new float[0], Bits));
            line(k + "ActiveSlot", Int(kv.Value.ActiveSlot));
            line(k + "CooldownExpiry", kv.Value.CooldownExpiry.ToString(CultureInfo.InvariantCulture));
        }
        line("UnlockedObjectiveFeature", Bool(p.UnlockedObjectiveFeature));
        line("Version", Str(p.Version));
        line("FrontEndDisplays", Int(p.FrontEndDisplays));
        line("Currency", Int(p.Currency));
        line("Keys", Int(p.Keys));
        line("NextKeyLevel", Int(p.NextKeyLevel));
        line("ProgressFill", Bits(p.ProgressFill));
        line("Level", Int(p.Level));
        line("Options", Join(p.Options, Bool));
        line("EquippedCustomization", Join(p.EquippedCustomization, Int));
        line("UnlockedCustomizationFeature", Bool(p.UnlockedCustomizationFeature));
        for (int i = 0; i < p.UnlockedCustomization.Length; i++)
            line("UnlockedCustomization[" + i + "]", Join(p.UnlockedCustomization[i], Int));
        line("OnboardingObjectiveIndex", Int(p.OnboardingObjectiveIndex));
        line("LastObjectiveID", Str(p.LastObjectiveID));
        line("RatedGame", Bool(p.RatedGame));
        line("Initialized", Bool(p.Initialized));
        line("ChestProgress", p.ChestProgress == null ? "<null>"
             : "seed " + Int(p.ChestProgress.seed) + " unlocked " + Join(p.ChestProgress.unlocked, Int));
        line("DailyRewardsCollected", Int(p.DailyRewardsCollected));
        line("LastDayStamp", p.LastDayStamp.ToString(CultureInfo.InvariantCulture));
        line("RewardVideoCount", Int(p.RewardVideoCount));
        line("RewardVideoGiftClaimed", Int(p.RewardVideoGiftClaimed));
        return s.ToString();
    }

    static string Bits(float f) { return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("X8"); }
    static string Int(int i) { return i.ToString(CultureInfo.InvariantCulture); }
    static string Bool(bool b) { return b ? "1" : "0"; }
    static string Str(string s) { return s ?? "<null>"; }
    static string Join<T>(IEnumerable<T> items, Func<T, string> f) {
        var parts = new List<string>();
        foreach (var x in items) parts.Add(f(x));
        return "[" + string.Join(",", parts.ToArray()) + "]";
    }
}
